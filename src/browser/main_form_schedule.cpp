// The main window's schedule commands: printing the simulcast schedule of the
// checked tracks and opening its line-spacing dialog.
#include "browser/main_form.hpp"

namespace fv {

void TMainForm::PrintSimoClick() {}

void TMainForm::optionsClick() {}

}  // namespace fv
