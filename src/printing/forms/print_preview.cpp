#include "printing/forms/print_preview.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/busy_cursor.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/printer_canvas.hpp"
#include "state/folder_tree.hpp"

#include <QAction>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QKeySequence>
#include <QToolBar>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace fv {

namespace {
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

namespace {

// The sheets painted on a QPrinter: a driver-family mode draws on it through
// the canvas, a PCL-family mode's stream is painted as the printer would put
// it on paper, the whole sheet as the page.
class PaintedSheets : public SheetOutput {
public:
    PaintedSheets(QPrinter& printer, const std::optional<PclJob>& pcl) : printer_(printer), canvas_(printer), pcl_(pcl) {}

    Canvas& DriverCanvas() override { return canvas_; }
    void TakePclStream(const std::string&) override
    {
        printer_.setFullPage(true);
        printer_.setPageSize(QPageSize(pcl_->legal ? QPageSize::Legal : QPageSize::Letter));
        PaintPclJob(*pcl_, canvas_);
    }

private:
    QPrinter& printer_;
    PrinterCanvas canvas_;
    const std::optional<PclJob>& pcl_;
};

}  // namespace

ModeSheets::ModeSheets(std::string baseFolder, int mode, PaperOptions paper) : job_(std::move(baseFolder), mode, paper)
{
    if (!job_.PclStream().empty())
        pcl_ = ReadPclFile(job_.PclStream());
}

void ModeSheets::Paint(QPrinter& printer) const
{
    PaintedSheets sheets(printer, pcl_);
    job_.SendTo(sheets);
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
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        }
    });
    QToolBar* bar = dialog.findChild<QToolBar*>();
    // The tool bar's buttons take no focus: its print button gets a key.
    if (bar)
        for (QAction* action : bar->actions())
            if (action->text() == QLatin1String("Print") && action->shortcut().isEmpty()) {
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
                action->setToolTip("Print (Ctrl+P)");
            }
    if (savePdf && bar) {
        bar->addSeparator();
        QAction* save = bar->addAction("Save as P&DF...");
        save->setObjectName("PreviewSavePdf");
        save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        save->setToolTip("Save as PDF (Ctrl+S)");
        QObject::connect(save, &QAction::triggered, &dialog, [savePdf] { savePdf(); });
    }
    if (Inspector()) {
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
            view->updatePreview();
        if (!failure)
            Inspector()(dialog);
    } else {
        dialog.exec();
    }
    if (failure)
        throw std::runtime_error(*failure);
}

void WithPrintSheets(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                     int mode, PaperOptions paper, const std::function<void(const ModeSheets&)>& show)
{
    RunPrintJob(baseFolder, [&] {
        WritePrintFile(baseFolder, rows, stamp);
        std::unique_ptr<ModeSheets> sheets;
        {
            BusyCursor busy;
            sheets = std::make_unique<ModeSheets>(baseFolder, mode, paper);
        }
        show(*sheets);
    });
}

void SavePdf(const ModeSheets& sheets, const std::string& path, const PrinterList& printers)
{
    // The driver composer lays out in the printer's own pixels: the PDF file
    // takes the resolution of the printer as well as its paper, or its rows
    // would crowd.
    const std::unique_ptr<QPrinter> driver = MakeDriverPrinter(printers);
    const std::string partial = TemporaryNameFor(path);
    // A file that cannot be made is told by the name the user gave and the
    // system's reason (the printer would only say that it cannot begin).
    if (const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666); fd >= 0)
        ::close(fd);
    else
        throw FileError("create", path, errno);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(driver->resolution());
        printer.setPageLayout(driver->pageLayout());
        printer.setOutputFileName(QString::fromStdString(partial));
        printer.setDocName("Furlview");
        try {
            sheets.Paint(printer);
        } catch (...) {
            DeleteIfExists(partial);
            throw;
        }
    }
    if (const FileStamp written = StampOf(partial); !written.exists || written.size == 0) {
        DeleteIfExists(partial);
        throw std::runtime_error("Nothing to print: no PDF file was written.");
    }
    ReplaceFileWith(partial, path);
}

}  // namespace fv
