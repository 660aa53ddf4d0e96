// The main window's print commands: PRINT, the current view, the print-mode
// up-down and its label.
#include "browser/main_form.hpp"

#include "platform/widgets/busy_cursor.hpp"
#include "browser/report_list.hpp"
#include "platform/core/clock.hpp"
#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/up_down.hpp"
#include "printing/driver_printer.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "printing/printer_canvas.hpp"
#include "printing/printer_x_form.hpp"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <memory>
#include <optional>
#include <stdexcept>

namespace fv {

namespace {

// A job under way: the PRINT button disabled and a busy cursor, both undone
// when the job ends, however it ends.
class JobUnderWay {
public:
    explicit JobUnderWay(QPushButton* button) : button_(button)
    {
        button_->setEnabled(false);
        button_->repaint();
    }
    ~JobUnderWay() { button_->setEnabled(true); }
    JobUnderWay(const JobUnderWay&) = delete;
    JobUnderWay& operator=(const JobUnderWay&) = delete;

private:
    BusyCursor busy_;
    QPushButton* button_;
};

// Shown at once: composing and spooling keep the event loop waiting.
void ShowPrintStatus(QLabel* cell, const char* text)
{
    cell->setText(QString::fromLatin1(text));
    cell->repaint();
}

// Composes the print file for the current mode and sends it to the current
// printer: through the printer driver's queue, or raw.
void PrintForCurrentMode(const RunState& state)
{
    PrintTargets targets;
    targets.spoolRaw = SpoolRawFile;
    std::unique_ptr<QPrinter> printer;
    std::optional<PrinterCanvas> canvas;
    if (!IsPclMode(state.PrintMode)) {
        printer = OpenCurrentPrinter();
        canvas.emplace(*printer);
        targets.driver = &*canvas;
    }
    ComposeForMode(state.BaseFolder, state.PrintMode, state.settings.LegalFlag, state.settings.DuplexFlag, targets);
}

}  // namespace

std::vector<ReportItem> TMainForm::PrintItems() const
{
    std::vector<ReportItem> items;
    for (const CatalogueItem& item : ReportListBox->Items())
        items.push_back({item.text, item.checked});
    return items;
}

void TMainForm::PrintButtonClick()
{
    JobUnderWay job(PrintButton);
    const std::vector<ReportItem> items = PrintItems();
    if (!AnyChecked(items))
        return;

    const PrintStamp stamp = MakePrintStamp(Now());
    try {
        RunPrintJob(state_.BaseFolder, [&] {
            WritePrintFile(state_.BaseFolder, items, stamp);
            ShowPrintStatus(PrintStatus, "----");
            TPrinterXForm* pcl = dialogs_.printerX;
            state_.settings.LegalFlag = pcl && pcl->Legal();
            state_.settings.DuplexFlag = pcl && pcl->Duplex();
            PrintForCurrentMode(state_);
        });
    } catch (...) {
        // A job that did not go out leaves no sign that it ran.
        ShowPrintStatus(PrintStatus, "");
        throw;
    }
    ShowPrintStatus(PrintStatus, "-OK-");
}

void TMainForm::Quickie()
{
    JobUnderWay job(PrintButton);
    RunPrintJob(state_.BaseFolder, [&] {
        WriteViewPrintFile(state_.BaseFolder, state_.CurrentViewFile);
        PrintForCurrentMode(state_);
    });
}

void TMainForm::FontSelectClick()
{
    state_.PrintMode = 7 - FontSelect->position();
    ShowPrintMode();
    PrintButton->setEnabled(true);
    TPrinterXForm* pcl = dialogs_.printerX;
    Settings& settings = state_.settings;
    settings.LegalFlag = pcl && pcl->Legal();
    settings.DuplexFlag = pcl && pcl->Duplex();
    settings.PrintFlags = PrintFlagsFor(state_.PrintMode, settings.LegalFlag, settings.DuplexFlag);
}

void TMainForm::SpinFontDblClick()
{
    TPrinterXForm* pcl = dialogs_.printerX;
    if (IsPclMode(state_.PrintMode)) {
        if (pcl)
            pcl->exec();
        return;
    }

    // The printer set-up of the driver modes: the printer and page settings
    // confirmed there become the current printer's.
    PrinterList& printers = pcl ? pcl->Printers() : PrinterList::Instance();
    PrinterSetup current;
    current.printerName = printers.CurrentDeviceName();
    current.paperName = printers.Page().paperName;
    current.landscape = printers.Page().orientation == PaperOrientation::Landscape;
    std::optional<PrinterSetup> chosen = AskPrinterSetup(this, current);
    if (!chosen)
        return;
    const int index = printers.IndexOf(chosen->printerName);
    if (index < 0)
        throw std::out_of_range("Printer selected is not valid");
    printers.ChoosePrinter(index, {chosen->paperName,
                                   chosen->landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait});
}

}  // namespace fv
