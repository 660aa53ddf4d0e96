#pragma once
// The print jobs: the checked reports (PRINT) or the report on view gathered
// into the combined print file "Furlview.PRN", composed for the print mode
// (the printer driver's canvas, or PCL sent raw to the current printer), and
// both work files deleted again.
#include "platform/core/clock.hpp"
#include "platform/core/progress.hpp"
#include "printing/canvas.hpp"
#include "printing/print_modes.hpp"
#include "state/report_row.hpp"
#include "state/settings.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// The stamp a PRINT job writes into the "ID: " lines: the ISO weekday digit
// (Monday "1" .. Sunday "7") and the local time "hh:mm:ss".
struct PrintStamp {
    char weekday = '1';
    std::string time = "00:00:00";
};
PrintStamp MakePrintStamp(const LocalTime& now);

// A line with its first "ID: " after position 16 (1-based) keeps everything
// up to the four characters after "ID: ", then gets four blanks, the weekday
// digit, a blank and the time; the rest of it is dropped. Other lines stay
// as they are.
std::string StampIdLine(std::string_view line, const PrintStamp& stamp);

// Writes baseFolder + "Furlview.PRN" from the checked items' files, in list
// order, every line stamped. A checked item whose file is not there (it went
// from under the window) throws FileError naming every such file, before
// anything is written; so does a file that cannot be written or read.
// Progress counts the checked reports gathered.
void WritePrintFile(const std::string& baseFolder, const std::vector<ReportRow>& items, const PrintStamp& stamp,
                    Progress& progress = NoProgress());
// Writes baseFolder + "Furlview.PRN" from the file at viewPath, unchanged;
// empty when viewPath is empty (no report is on view). A file on view that is
// not there any more throws FileError naming it, as WritePrintFile does.
// Progress counts its bytes.
void WriteViewPrintFile(const std::string& baseFolder, const std::string& viewPath,
                        Progress& progress = NoProgress());

// Where a job's sheets go: a printer's queue, a preview, a PDF file. Both
// tell their long work (sending, drawing) to the job's progress.
class SheetOutput {
public:
    virtual ~SheetOutput() = default;
    // The canvas a driver-family mode draws its sheets on.
    virtual Canvas& DriverCanvas(Progress& progress) = 0;
    // Takes the PCL stream file that a PCL-family mode composed.
    virtual void TakePclStream(const std::string& path, Progress& progress) = 0;
};

// The combined print file composed for a print mode: the one place that
// picks a mode's composer, for PRINT, the preview and the PDF file alike. A
// PCL-family mode composes "Furlview.PCL" (its layout letter, legal paper and
// duplex) when the job is made; a driver-family mode draws its sheets (its
// layout letter) each time they are sent. Composer errors go on; so does a
// cancel the progress asks for (the work files are then as far as they got).
class ModeJob {
public:
    ModeJob(std::string baseFolder, int mode, PaperOptions paper, Progress& progress = NoProgress());

    const PrintModeRow& mode() const { return mode_; }
    // The folder of the print file "Furlview.PRN" the job is made from.
    const std::string& baseFolder() const { return baseFolder_; }
    // The composed PCL stream file; empty for a driver-family mode.
    const std::string& PclStream() const { return pclStream_; }
    // Draws the sheets on output.DriverCanvas(), telling progress which of
    // how many (counted first) is being composed, or hands the stream to
    // output.TakePclStream().
    void SendTo(SheetOutput& output, Progress& progress = NoProgress()) const;

private:
    std::string baseFolder_;
    const PrintModeRow& mode_;
    std::string pclStream_;
};

// A look at the sheets (the preview, a PDF file) needs a report to show:
// throws "No report is checked." when no row is checked.
void RequireChecked(const std::vector<ReportRow>& rows);

// PRINT's steps: the print file of the checked rows, stamped, composed for
// the mode and sent to output, in a print job (RunPrintJob). printFileDone
// runs once the print file is complete and gives the paper the job is
// composed on (PRINT takes it from the PCL printer options at that moment).
// Every step tells progress.
void PrintCheckedReports(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                         int mode, const std::function<PaperOptions()>& printFileDone, SheetOutput& output,
                         Progress& progress = NoProgress());

// Deletes the print file and the PCL output that a job ended by force (the
// program killed while composing) left behind; they never hold the user's data.
void DeleteLeftWorkFiles(const std::string& baseFolder);

// Runs a job's steps, then deletes both work files in every case: when a step
// throws, the work files are deleted all the same and the step's error goes
// on; a work file that cannot be deleted after steps that succeeded throws.
void RunPrintJob(const std::string& baseFolder, const std::function<void()>& steps);

}  // namespace fv
