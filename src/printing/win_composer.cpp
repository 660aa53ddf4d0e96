#include "printing/win_composer.hpp"

namespace fv {

void ComposeWIN(const std::string&, std::string_view, char, Canvas&) {}

}  // namespace fv
