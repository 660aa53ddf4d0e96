// The main window's Archive menu and the scratch editor command.
#include "browser/main_form.hpp"

namespace fv {

void TMainForm::SaveButtonClick() {}

void TMainForm::LoadButtonClick() {}

void TMainForm::MenuEditClick() {}

}  // namespace fv
