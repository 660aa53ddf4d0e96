#pragma once
// The sheets of a print job for a look or a file: what the current print
// mode makes of the print file, ready for the preview (preview_sheets.hpp)
// or a PDF file. Driver modes run the driver composer; PCL modes compose the
// PCL stream and draw it with the PCL page painter.
#include "printing/print_job.hpp"

#include <functional>
#include <string>
#include <vector>

namespace fv {

class PrinterList;

// What one print mode makes of the combined print file "Furlview.PRN" in
// baseFolder.
class ModeSheets {
public:
    // A PCL-family mode composes the print file into "Furlview.PCL" now; a
    // driver-family mode reads the print file each time its sheets are
    // drawn. Progress is told as it goes.
    ModeSheets(std::string baseFolder, int mode, PaperOptions paper, Progress& progress = NoProgress());

    const ModeJob& job() const { return job_; }

private:
    ModeJob job_;
};

// The sheets PRINT would print now, for a look or a file: the print file of
// the checked rows stamped as PRINT writes it, the mode's sheets made from it
// on `paper`, and `show` run on them, in a print job (RunPrintJob: the work
// files are deleted afterwards, however it ends). Every step tells progress.
void WithPrintSheets(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                     int mode, PaperOptions paper, Progress& progress,
                     const std::function<void(const ModeSheets&)>& show);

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

}  // namespace fv
