// The main window's print commands: PRINT, the current view, the print-mode
// up-down and its label.
#include "browser/main_form.hpp"

namespace fv {

void TMainForm::PrintButtonClick() {}

void TMainForm::Quickie() {}

void TMainForm::FontSelectClick() {}

void TMainForm::SpinFontDblClick() {}

}  // namespace fv
