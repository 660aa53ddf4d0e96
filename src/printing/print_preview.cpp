/*
 * Shows a mode's sheets in Qt's preview dialog or saves them as a PDF, both by way of
 * ModeSheets::Paint. A PCL mode is composed and read once, in the ModeSheets constructor; a driver
 * mode is composed from the print file at every Paint, so that file must stay in place as long as
 * sheets may be painted.
 */
#include "printing/print_preview.hpp"

#include "platform/core/files.hpp"
#include "printing/print_job.hpp"
#include "printing/print_modes.hpp"
#include "printing/printer_canvas.hpp"
#include "printing/win_composer.hpp"
#include "state/folder_tree.hpp"

#include <QAction>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>

#include <stdexcept>

namespace fv {

namespace {
// The static inside the function is built at first use, and SetPreviewInspector and
// ShowPrintPreview share it.
std::function<void(QPrintPreviewDialog&)>& Inspector()
{
    static std::function<void(QPrintPreviewDialog&)> inspector;
    return inspector;
}
}  // namespace

void SetPreviewInspector(std::function<void(QPrintPreviewDialog&)> inspector)
{
    Inspector() = std::move(inspector);
}

ModeSheets::ModeSheets(std::string baseFolder, int mode, bool legal, bool duplex)
    : baseFolder_(std::move(baseFolder)), mode_(mode)
{
    if (mode_ < 0 || mode_ >= kPrintModeCount || !IsPclMode(mode_))
        return;
    pcl_ = ReadPclFile(ComposePclForMode(baseFolder_, mode_, legal, duplex));
}

void ModeSheets::Paint(QPrinter& printer) const
{
    // A mode outside the table also has an empty pcl_, so without this test it would be taken for
    // a driver mode below.
    if (mode_ < 0 || mode_ >= kPrintModeCount)
        return;
    PrinterCanvas canvas(printer);
    if (!pcl_) {
        ComposeWIN(baseFolder_, kPrintFile, LayoutLetter(mode_), canvas);
        return;
    }
    // Full page puts the origin at the corner of the paper rather than of the printable area. Both
    // settings come before the first page is painted.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(pcl_->legal ? QPageSize::Legal : QPageSize::Letter));
    PaintPclJob(*pcl_, canvas);
}

void ShowPrintPreview(QWidget* parent, const ModeSheets& sheets, QPrinter& printer, std::function<void()> savePdf)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName("PrintPreview");
    dialog.setWindowTitle("Furlview Print Preview");
    std::optional<std::string> failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            sheets.Paint(*target);
        } catch (const std::exception& e) {
            // Nothing may be thrown through the preview's own code: the error
            // closes the preview and goes on from here once it has closed.
            if (!failure)
                failure = e.what();
            // The zero timer puts the closing off until control is back in the event loop, so the
            // dialog is not closed from within its own paint signal.
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        }
    });
    if (savePdf) {
        if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
            bar->addSeparator();
            QAction* save = bar->addAction("Save as P&DF...");
            save->setObjectName("PreviewSavePdf");
            QObject::connect(save, &QAction::triggered, &dialog, [savePdf] { savePdf(); });
        }
    }
    // With an inspector set, the dialog is never run: the preview is updated directly, and the
    // inspector sees it only when painting succeeded.
    if (Inspector()) {
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
            view->updatePreview();
        if (!failure)
            Inspector()(dialog);
    } else {
        dialog.exec();
    }
    // Only the message has been kept, so callers get a runtime_error whatever type was thrown
    // while painting.
    if (failure)
        throw std::runtime_error(*failure);
}

void SavePdf(const ModeSheets& sheets, const std::string& path, const QPageLayout& pageLayout)
{
    // The PDF grows under a temporary name and takes the place of path only once it is complete,
    // so a failed paint leaves an older file there as it was.
    const std::string partial = TemporaryNameFor(path);
    {
        // The printer lives in this inner block so that it is gone, and its output finished,
        // before the file is looked for and renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(pageLayout);
        printer.setOutputFileName(QString::fromStdString(partial));
        printer.setDocName("Furlview");
        try {
            sheets.Paint(printer);
        } catch (...) {
            DeleteIfExists(partial);
            throw;
        }
    }
    if (!FileExists(partial))
        throw std::runtime_error("Nothing to print: no PDF file was written.");
    ReplaceFileWith(partial, path);
}

}  // namespace fv
