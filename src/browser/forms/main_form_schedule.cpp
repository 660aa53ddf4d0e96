// The main window's schedule commands: printing the simulcast schedule of the
// checked tracks and opening its line-spacing dialog.
#include "browser/forms/main_form.hpp"

#include "browser/forms/report_list.hpp"
#include "platform/core/files.hpp"
#include "platform/cups/printers.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/printer_canvas.hpp"
#include "schedule/schedule_printer.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "state/folder_tree.hpp"

#include <QLabel>
#include <QPrinter>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

void TMainForm::PrintSimoClick()
{
    std::vector<std::string> checked;
    for (const CatalogueItem& item : ReportListBox->Items())
        if (item.checked)
            checked.push_back(item.text);
    const std::vector<std::string> selected = SelectScheduleLines(state_.ScheduleLines, checked);
    WriteScheduleList(state_.BaseFolder, selected);
    LoadViewer(state_.Path(kScheduleList));
    // An empty schedule stays on view; there is nothing to print.
    if (selected.empty())
        return;

    // Whatever happens to the print, the viewer goes back to the file on view.
    auto restoreView = [this] {
        if (!state_.CurrentViewFile.empty() && FileExists(state_.CurrentViewFile))
            LoadViewer(state_.CurrentViewFile);
    };
    try {
        const QByteArray heading = RaceDate->text().toLatin1();
        TSimoOpts* dialog = dialogs_.simoOpts;
        std::unique_ptr<QPrinter> printer = OpenCurrentPrinter();
        PrinterCanvas canvas(*printer);
        PrintScheduleList(state_.BaseFolder, state_.ScheduleOptimum, state_.ScheduleMaximum,
                          std::string_view(heading.constData(), static_cast<std::size_t>(heading.size())),
                          [dialog] { return dialog && dialog->TwoUpChecked(); }, canvas);
    } catch (...) {
        try {
            restoreView();
        } catch (...) {
            // The print's own error is the one to show.
        }
        throw;
    }
    restoreView();
}

void TMainForm::optionsClick()
{
    if (dialogs_.simoOpts)
        dialogs_.simoOpts->Run();
}

}  // namespace fv
