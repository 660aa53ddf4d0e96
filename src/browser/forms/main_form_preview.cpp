// The main window's print preview and PDF output of what PRINT would print.
#include "browser/forms/main_form.hpp"

#include "platform/widgets/busy_cursor.hpp"
#include "platform/core/clock.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/event_guard.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/print_job.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/forms/printer_x_form.hpp"

#include <QPrinter>

#include <memory>

namespace fv {

namespace {

// A name without an extension gets ".pdf".
std::string WithPdfExtension(std::string path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        path += ".pdf";
    return path;
}

// The file to write, from the file prompt; empty when cancelled.
std::string AskPdfName(QWidget* parent, const RunState& state)
{
    const std::string name =
        AskSaveFileName(parent, "Save as PDF", state.HomeFolder + "Furlview.pdf", "PDF files (*.pdf)");
    return name.empty() ? name : WithPdfExtension(name);
}

// Builds the combined print file exactly as PRINT does (the checked reports in
// list order, the print stamp on the "ID: " lines, the PCL options of the PCL
// printer dialog) and runs `show` on the current mode's sheets; the work files
// are deleted afterwards, as after a print job. The caller has made sure that
// an item is checked.
template <class Show>
void WithModeSheets(RunState& state, TPrinterXForm* pcl, const std::vector<ReportItem>& items, Show show)
{
    const PrintStamp stamp = MakePrintStamp(Now());
    // A look at the job changes no setting: the flags PRINT would copy from
    // the dialog are used here without being stored.
    const bool legal = pcl && pcl->Legal();
    const bool duplex = pcl && pcl->Duplex();
    RunPrintJob(state.BaseFolder, [&] {
        WritePrintFile(state.BaseFolder, items, stamp);
        std::unique_ptr<ModeSheets> sheets;
        {
            BusyCursor busy;
            sheets = std::make_unique<ModeSheets>(state.BaseFolder, state.PrintMode, legal, duplex);
        }
        show(*sheets);
    });
}

}  // namespace

// With nothing checked, nothing happens, as with PRINT.
void TMainForm::PreviewClick()
{
    const std::vector<ReportItem> items = PrintItems();
    if (!AnyChecked(items))
        return;
    WithModeSheets(state_, dialogs_.printerX, items, [this](const ModeSheets& sheets) {
        // The preview's print button prints on the current printer; without
        // one it writes a PDF file.
        std::unique_ptr<QPrinter> printer = MakeDriverPrinter();
        if (!PrintsOnCurrentPrinter(*printer))
            printer->setOutputFormat(QPrinter::PdfFormat);
        ShowPrintPreview(this, sheets, *printer, [this, &sheets] {
            Guarded(this, [&] {
                const std::string path = AskPdfName(this, state_);
                if (!path.empty())
                    SavePdf(sheets, path, MakeDriverPrinter()->pageLayout());
            });
        });
    });
}

void TMainForm::SaveAsPdfClick()
{
    const std::vector<ReportItem> items = PrintItems();
    if (!AnyChecked(items))
        return;
    const std::string path = AskPdfName(this, state_);
    if (path.empty())
        return;
    WithModeSheets(state_, dialogs_.printerX, items, [&](const ModeSheets& sheets) {
        SavePdf(sheets, path, MakeDriverPrinter()->pageLayout());
    });
}

}  // namespace fv
