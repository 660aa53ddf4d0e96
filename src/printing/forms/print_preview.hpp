#pragma once
// The print preview and the PDF file of a print job: every sheet the current
// print mode would print, drawn on a QPrinter by the same code that prints it.
// Driver modes run the driver composer on the QPrinter canvas; PCL modes
// compose the PCL stream and draw it with the PCL page painter.
#include "printing/pcl_painter.hpp"
#include "printing/print_job.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QPrintPreviewDialog;
class QWidget;

namespace fv {

class PrinterList;

// What one print mode makes of the combined print file "Furlview.PRN" in
// baseFolder, ready to paint on any QPrinter: a preview's, a PDF file's or the
// current printer's.
class ModeSheets {
public:
    // A PCL-family mode composes the print file into "Furlview.PCL" now (a
    // painting on a QPrinter reads its sheets when it first needs them,
    // FileError or PclStreamError); a driver-family mode reads the print
    // file each time it paints. Both tell progress as they go.
    ModeSheets(std::string baseFolder, int mode, PaperOptions paper, Progress& progress = NoProgress());

    // Paints every sheet on printer as one document, telling progress which
    // sheet of how many it is at. PCL modes set the printer to the stream's
    // paper and orientation, the whole sheet as the page; driver modes lay
    // out on the printer's printable area as a print does. Throws the
    // composer's, the painter's or the printer's error, or WorkCancelled.
    void Paint(QPrinter& printer, Progress& progress = NoProgress()) const;

    // Lets the sheets of a PCL mode go a few at a time, telling progress
    // between them: a large job's sheets take a while to free.
    void Release(Progress& progress);

    const ModeJob& job() const { return job_; }

private:
    // The sheets of a PCL mode, read from its stream the first time.
    const PclJob& PclSheets(Progress& progress) const;

    ModeJob job_;
    mutable std::optional<PclJob> pcl_;
};

// The sheets PRINT would print now, for a look or a file: the print file of
// the checked rows stamped as PRINT writes it, the mode's sheets made from it
// on `paper`, and `show` run on them, in a print job (RunPrintJob: the work
// files are deleted afterwards, however it ends). Every step tells progress.
void WithPrintSheets(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                     int mode, PaperOptions paper, Progress& progress,
                     const std::function<void(const ModeSheets&)>& show);

// Qt's print preview of the sheets, modal: page navigation, zoom, one or two
// pages side by side; its print button prints them on `printer` (the current
// printer). savePdf, when given, is offered as "Save as PDF..." in the
// preview's tool bar. Every painting of the sheets tells progress (its tool
// bar is disabled meanwhile) and rests it again when done. A failure while
// painting closes the preview and is thrown once it has closed; so is a
// cancel, as WorkCancelled.
void ShowPrintPreview(QWidget* parent, const ModeSheets& sheets, QPrinter& printer, Progress& progress,
                      std::function<void()> savePdf = {});

// Paints the sheets into a PDF file at path, laid out on the paper confirmed
// for the current printer of `printers` (PdfPageLayout: nothing is asked of
// the print scheduler) at the resolution a driver mode draws at; a PCL mode's
// sheets are painted one by one as they are read. The file appears only when
// complete (an unnamed file in its folder, named path at the end); a link at
// path has the file it leads to replaced, and anything else standing there
// that is not a regular file is refused first. An error or a cancel leaves
// any earlier file at path as it was, and no part of the new one, even when
// the process is killed. Errors name path.
void SavePdf(const ModeSheets& sheets, const std::string& path, const PrinterList& printers,
             Progress& progress = NoProgress());

// Test seam: while set, ShowPrintPreview makes the preview, lets it draw its
// pages and hands the dialog to the inspector instead of running it modally.
void SetPreviewInspector(std::function<void(QPrintPreviewDialog&)> inspector);

}  // namespace fv
