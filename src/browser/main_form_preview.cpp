// The main window's print preview and PDF output of what PRINT would print.
#include "browser/main_form.hpp"

namespace fv {

void TMainForm::PreviewClick() {}

void TMainForm::SaveAsPdfClick() {}

}  // namespace fv
