#include "printing/forms/print_preview.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/work_progress.hpp"
#include "printing/forms/driver_printer.hpp"
#include "printing/forms/pdf_canvas.hpp"
#include "printing/forms/printer_canvas.hpp"
#include "printing/sheet_progress.hpp"
#include "state/folder_tree.hpp"

#include <QAction>
#include <QPageSize>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QKeySequence>
#include <QToolBar>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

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
    PaintedSheets(QPrinter& printer, std::function<const PclJob&(Progress&)> pcl)
        : printer_(printer), canvas_(printer), pcl_(std::move(pcl))
    {
    }

    Canvas& DriverCanvas(Progress&) override { return canvas_; }
    void TakePclStream(const std::string&, Progress& progress) override
    {
        const PclJob& pcl = pcl_(progress);
        printer_.setFullPage(true);
        printer_.setPageSize(QPageSize(pcl.legal ? QPageSize::Legal : QPageSize::Letter));
        SheetProgressCanvas counted(canvas_, progress, pcl.sheets.size());
        PaintPclJob(pcl, counted);
    }

private:
    QPrinter& printer_;
    PrinterCanvas canvas_;
    std::function<const PclJob&(Progress&)> pcl_;
};

// The sheets written into a PDF file by the program's own PDF canvas, at the
// resolution and with the page layout a QPrinter writing the file would
// have: a driver-family mode draws on the printable area, a PCL-family
// mode's stream on the whole sheet, each sheet painted as it is read from
// the stream, so that a job of any size holds one sheet at a time.
class PdfSheets : public SheetOutput {
public:
    PdfSheets(const std::string& path, const QPageLayout& layout, int resolution)
        : canvas_(path, layout, resolution, "Furlview")
    {
    }

    Canvas& DriverCanvas(Progress&) override { return canvas_; }
    void TakePclStream(const std::string& path, Progress& progress) override
    {
        std::optional<SheetProgressCanvas> counted;
        PaintPclFile(path, progress, [&](const PclJob& job, std::size_t sheets) -> Canvas& {
            canvas_.UseWholeSheet(QPageSize(job.legal ? QPageSize::Legal : QPageSize::Letter));
            return counted.emplace(canvas_, progress, sheets);
        });
    }
    // Whether the file was written.
    bool Written() const { return canvas_.Ended(); }

private:
    PdfCanvas canvas_;
};

}  // namespace

ModeSheets::ModeSheets(std::string baseFolder, int mode, PaperOptions paper, Progress& progress)
    : job_(std::move(baseFolder), mode, paper, progress)
{
}

const PclJob& ModeSheets::PclSheets(Progress& progress) const
{
    if (!pcl_)
        pcl_ = ReadPclFile(job_.PclStream(), progress);
    return *pcl_;
}

void ModeSheets::Release(Progress& progress)
{
    if (!pcl_)
        return;
    constexpr std::size_t kSheetsAtOnce = 64;
    std::vector<PclSheet>& sheets = pcl_->sheets;
    const std::size_t total = sheets.size();
    progress.Begin({"Closing", total, false});
    while (!sheets.empty()) {
        sheets.resize(sheets.size() > kSheetsAtOnce ? sheets.size() - kSheetsAtOnce : 0);
        progress.Advance(total - sheets.size());
    }
    pcl_.reset();
}

void ModeSheets::Paint(QPrinter& printer, Progress& progress) const
{
    PaintedSheets sheets(printer, [this](Progress& reading) -> const PclJob& { return PclSheets(reading); });
    job_.SendTo(sheets, progress);
}

namespace {

// The preview's own commands (its tool bar, keys and all) wait while its
// sheets are painted: a second painting, a print or a page set-up must not
// start inside the first.
class ToolBarResting {
public:
    explicit ToolBarResting(QToolBar* bar) : disabled_({}, CommandsOf(bar)) {}

private:
    static std::vector<QAction*> CommandsOf(QToolBar* bar)
    {
        if (!bar)
            return {};
        const QList<QAction*> actions = bar->actions();
        return {actions.begin(), actions.end()};
    }
    DisabledMeanwhile disabled_;
};

// The progress of a print the preview's own print button starts: Qt hands
// the document to the printer itself once it is painted, even an aborted
// one, so its stages run to their end.
class RunsToItsEnd : public Progress {
public:
    explicit RunsToItsEnd(Progress& inner) : inner_(inner) {}
    void Begin(const ProgressStage& stage) override
    {
        ProgressStage unstoppable = stage;
        unstoppable.mayStop = false;
        inner_.Begin(unstoppable);
    }
    void Advance(std::uint64_t done) override { inner_.Advance(done); }
    void Pause() override { inner_.Pause(); }

private:
    Progress& inner_;
};

// Whether the preview paints for a print rather than for its own pages
// (which it records as pictures).
bool PaintsForPrint(QPrinter& target)
{
    QPaintEngine* engine = target.paintEngine();
    return engine && engine->type() != QPaintEngine::Picture;
}

}  // namespace

void ShowPrintPreview(QWidget* parent, const ModeSheets& sheets, QPrinter& printer, Progress& progress,
                      std::function<void()> savePdf)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName("PrintPreview");
    dialog.setWindowTitle("Furlview Print Preview");
    QToolBar* bar = dialog.findChild<QToolBar*>();
    std::optional<std::string> failure;
    bool cancelled = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        ToolBarResting resting(bar);
        RunsToItsEnd printing(progress);
        try {
            sheets.Paint(*target, PaintsForPrint(*target) ? printing : progress);
        } catch (const WorkCancelled&) {
            cancelled = true;
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        } catch (const std::exception& e) {
            // Nothing may be thrown through the preview's own code: the error
            // closes the preview and goes on from here once it has closed.
            if (!failure)
                failure = e.what();
            QTimer::singleShot(0, &dialog, &QDialog::reject);
        }
        progress.Pause();
    });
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
        QObject::connect(save, &QAction::triggered, &dialog, [savePdf, bar] {
            ToolBarResting resting(bar);
            savePdf();
        });
    }
    progress.Pause();
    if (Inspector()) {
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
            view->updatePreview();
        if (!failure && !cancelled)
            Inspector()(dialog);
    } else {
        dialog.exec();
    }
    if (failure)
        throw std::runtime_error(*failure);
    if (cancelled)
        throw WorkCancelled();
}

void WithPrintSheets(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                     int mode, PaperOptions paper, Progress& progress,
                     const std::function<void(const ModeSheets&)>& show)
{
    RunPrintJob(baseFolder, [&] {
        WritePrintFile(baseFolder, rows, stamp, progress);
        ModeSheets sheets(baseFolder, mode, paper, progress);
        show(std::as_const(sheets));
        sheets.Release(progress);
    });
}

void SavePdf(const ModeSheets& sheets, const std::string& path, const PrinterList& printers, Progress& progress)
{
    // A file that cannot be made at path is told before the work, by the
    // name the user gave: anything standing there but a regular file (or a
    // link to one, or to a new file) is refused, and so is a folder that
    // takes no file.
    { const OutFile probe(path, OutFile::Replace::Unnamed); }
    // The printer's paper and resolution without asking the print
    // scheduler: a PDF file needs no printer. (The driver composer lays out
    // in the printer's own pixels; at another resolution its rows would crowd.)
    PdfSheets output(path, PdfPageLayout(printers), kDriverResolution);
    sheets.job().SendTo(output, progress);
    if (!output.Written())
        throw std::runtime_error("Nothing to print: no PDF file was written.");
}

}  // namespace fv
