#include "printing/print_job.hpp"

#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/print_modes.hpp"
#include "printing/sheet_progress.hpp"
#include "printing/win_composer.hpp"
#include "state/folder_tree.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <stdexcept>
#include <utility>

namespace fv {

namespace {

constexpr std::string_view kIdMark = "ID: ";
// A mark at this 1-based position or earlier leaves its line alone.
constexpr std::size_t kLastUnstampedPosition = 16;

std::string TwoDigits(int value)
{
    char text[4];
    // The remainder keeps even a negative value within the four bytes, the closing zero included.
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// The combined print file and the PCL output made from it.
constexpr const char* kWorkFiles[] = {kPrintFile, kPclOutputFile};

// A report chosen for a job whose file has gone from under the window
// (deleted or moved by another program) would print as nothing: the job is
// refused before anything is written, naming every such file.
void RequireReportFiles(const std::vector<std::string>& paths)
{
    std::vector<std::string> missing;
    for (const std::string& path : paths)
        if (!FileExists(path))
            missing.push_back(path);
    if (missing.empty())
        return;
    if (missing.size() == 1)
        throw FileError::WithMessage("The report file \"" + missing[0] +
                                         "\" is not there any more: it was deleted or moved while it was listed.",
                                     missing[0]);
    std::string message = "These report files are not there any more: they were deleted or moved while they "
                          "were listed.";
    for (const std::string& path : missing)
        message += "\n" + path;
    throw FileError::WithMessage(message, missing[0]);
}

// The files of the checked rows, in list order; refused as above when one
// is no longer there.
std::vector<std::string> CheckedReportFiles(const std::string& baseFolder, const std::vector<ReportRow>& rows)
{
    std::vector<std::string> paths;
    for (const std::string& name : CheckedNames(rows))
        paths.push_back(CaselessPath(baseFolder, name));
    RequireReportFiles(paths);
    return paths;
}

}  // namespace

PrintStamp MakePrintStamp(const LocalTime& now)
{
    PrintStamp stamp;
    stamp.weekday = static_cast<char>('0' + now.isoWeekday);
    stamp.time = TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
    return stamp;
}

std::string StampIdLine(std::string_view line, const PrintStamp& stamp)
{
    const std::size_t at = line.find(kIdMark);
    // The index is 0-based: a mark at index 15 is position 16 and leaves the line alone, one at 16
    // is stamped. Only the first mark counts, so an early one also shields a later one. With the
    // mark at index 20, the first 28 characters are kept.
    if (at == std::string_view::npos || at + 1 <= kLastUnstampedPosition)
        return std::string(line);
    // The mark, then the four characters of the ID (fewer when the line ends).
    std::string stamped(line.substr(0, at + kIdMark.size() + 4));
    stamped += "    ";
    stamped += stamp.weekday;
    stamped += ' ';
    stamped += stamp.time;
    return stamped;
}

namespace {

// The print file of the checked rows, stamped, written at path.
void WriteCheckedLines(const std::string& path, const std::string& baseFolder, const std::vector<ReportRow>& items,
                       const PrintStamp& stamp, Progress& progress)
{
    const std::vector<std::string> paths = CheckedReportFiles(baseFolder, items);
    LineWriter out(path);
    progress.Begin({"Gathering report {done} of {total}", paths.size()});
    std::uint64_t gathered = 0;
    for (const std::string& report : paths) {
        progress.Advance(++gathered);
        LineReader in(report);
        std::string line;
        while (in.ReadLine(line))
            out.WriteLine(StampIdLine(line, stamp));
    }
    out.Commit();
}

}  // namespace

void WritePrintFile(const std::string& baseFolder, const std::vector<ReportRow>& items, const PrintStamp& stamp,
                    Progress& progress)
{
    WriteCheckedLines(CaselessPath(baseFolder, kPrintFile), baseFolder, items, stamp, progress);
}

void WriteViewPrintFile(const std::string& baseFolder, const std::string& viewPath, Progress& progress)
{
    if (!viewPath.empty())
        RequireReportFiles({viewPath});
    LineWriter out(CaselessPath(baseFolder, kPrintFile));
    if (!viewPath.empty()) {
        LineReader in(viewPath);
        progress.Begin({"Gathering the report", in.Size()});
        CopyLines(in, out, progress);
    }
    out.Commit();
}

ModeJob::ModeJob(std::string baseFolder, int mode, PaperOptions paper, Progress& progress)
    : baseFolder_(std::move(baseFolder)), mode_(PrintModeAt(mode))
{
    if (mode_.family != PrintFamily::Pcl)
        return;
    ComposePCL(baseFolder_, kPrintFile, *mode_.pcl, paper.LegalFlag, paper.DuplexFlag, progress);
    pclStream_ = CaselessPath(baseFolder_, kPclOutputFile);
}

void ModeJob::SendTo(SheetOutput& output, Progress& progress) const
{
    if (mode_.family == PrintFamily::Pcl) {
        output.TakePclStream(pclStream_, progress);
        return;
    }
    // The printer first: one that is not there is told before the sheets
    // are counted.
    Canvas& canvas = output.DriverCanvas(progress);
    const std::uint64_t sheets = CountDriverSheets(baseFolder_, kPrintFile, *mode_.driver, progress);
    SheetProgressCanvas counted(canvas, progress, sheets);
    ComposeWIN(baseFolder_, kPrintFile, *mode_.driver, counted);
}

void RequireChecked(const std::vector<ReportRow>& rows)
{
    if (!AnyChecked(rows))
        throw std::runtime_error("No report is checked.");
}

void PrintCheckedReports(const std::string& baseFolder, const std::vector<ReportRow>& rows, const PrintStamp& stamp,
                         int mode, const std::function<PaperOptions()>& printFileDone, SheetOutput& output,
                         Progress& progress)
{
    RunPrintJob(baseFolder, [&] {
        WritePrintFile(baseFolder, rows, stamp, progress);
        // Asked for only now, after the print file is committed, because the ModeJob built next
        // composes with this paper in its constructor.
        const PaperOptions paper = printFileDone();
        ModeJob(baseFolder, mode, paper, progress).SendTo(output, progress);
    });
}

std::uint64_t CountCheckedSheets(const std::string& baseFolder, const std::vector<ReportRow>& rows, int mode,
                                 PaperOptions paper)
{
    if (!AnyChecked(rows))
        return 0;  // PRINT does nothing
    // The print file as PRINT writes it, in a folder of its own: a job under
    // way keeps its work files, and nothing is left in the folder tree.
    const ScratchFolder apart("furlview-count");
    WriteCheckedLines(apart.path() + kPrintFile, baseFolder, rows, MakePrintStamp(Now()), NoProgress());
    const PrintModeRow& row = PrintModeAt(mode);
    return row.family == PrintFamily::Pcl ? CountPclComposedSheets(apart.path(), kPrintFile, *row.pcl, paper.LegalFlag)
                                          : CountDriverSheets(apart.path(), kPrintFile, *row.driver);
}

void DeleteLeftWorkFiles(const std::string& baseFolder)
{
    // The first file that cannot be deleted throws, and the one after it is then not tried.
    for (const char* name : kWorkFiles)
        DeleteIfExists(CaselessPath(baseFolder, name));
}

void RunPrintJob(const std::string& baseFolder, const std::function<void()>& steps)
{
    try {
        steps();
    } catch (...) {
        // The step's error is the one the user sees; a work file that cannot
        // be deleted now is overwritten by the next job.
        for (const char* name : kWorkFiles) {
            // Caught for each file on its own, so a failure on the first neither keeps the second
            // from being tried nor replaces the step's error.
            try {
                DeleteIfExists(CaselessPath(baseFolder, name));
            } catch (const std::exception&) {
            }
        }
        throw;
    }
    // Stands outside the try block, so that a failed deletion reaches the caller instead of
    // starting the clean-up above.
    DeleteLeftWorkFiles(baseFolder);
}

}  // namespace fv
