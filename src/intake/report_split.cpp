#include "intake/report_split.hpp"

#include "intake/performance_limiter.hpp"
#include "intake/report_names.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/file_jobs.hpp"
#include "platform/core/files.hpp"
#include "platform/core/folder_index.hpp"
#include "platform/core/folder_listing.hpp"
#include "platform/core/text_lines.hpp"
#include "state/folder_tree.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace fv {

namespace {

// The two files of the report being cut out of the day's text. The plain
// file may be the shortened one of an E report: then it gets the lines the
// performance filter keeps, each cut to the limiter's length, as the limiter
// itself would write them from the twin.
class ReportPair {
public:
    ReportPair(const std::string& plain, const std::string& twin, int limit) : plainFile_(plain), twinFile_(twin)
    {
        if (limit > 0)
            filter_.emplace(limit);
    }

    // Whole lines, each with its CR LF, as they are written.
    void WriteLines(std::string_view lines)
    {
        twinFile_.WritePart(lines);
        if (!filter_) {
            plainFile_.WritePart(lines);
            return;
        }
        // The lines kept whole go to the plain file a run at a time.
        std::size_t runFrom = 0, runTo = 0;
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find('\n', at) + 1;
            const std::string_view body = lines.substr(at, end - 2 - at);
            const std::string_view cut = body.substr(0, kLimiterLineLength);
            const bool keep = filter_->Keeps(cut);
            if (keep && body.size() == cut.size()) {
                if (runTo != at) {
                    plainFile_.WritePart(lines.substr(runFrom, runTo - runFrom));
                    runFrom = at;
                }
                runTo = end;
            } else {
                plainFile_.WritePart(lines.substr(runFrom, runTo - runFrom));
                runFrom = runTo = end;
                if (keep) {
                    plainFile_.WritePart(cut);
                    plainFile_.EndLine();
                }
            }
            at = end;
        }
        plainFile_.WritePart(lines.substr(runFrom, runTo - runFrom));
    }

    // A line given in parts: its bytes, then its end with its first
    // kLimiterLineLength bytes (all of them when it is shorter).
    void WritePart(std::string_view bytes)
    {
        twinFile_.WritePart(bytes);
        if (!filter_)
            plainFile_.WritePart(bytes);
    }
    void EndLine(std::string_view head)
    {
        twinFile_.EndLine();
        if (!filter_) {
            plainFile_.EndLine();
        } else if (filter_->Keeps(head)) {
            plainFile_.WritePart(head);
            plainFile_.EndLine();
        }
    }

    void Close()
    {
        plainFile_.Commit();
        twinFile_.Commit();
    }

private:
    LineWriter plainFile_;
    LineWriter twinFile_;
    std::optional<PerformanceFilter> filter_;
};

// A line longer than kHeldLineBytes, kept in a temporary file of the
// program's own naming until its end is read; removed when done.
class LongLine {
public:
    LongLine(const std::string& path, const std::string& dayText) : path_(path), dayText_(dayText) {}
    ~LongLine()
    {
        try {
            DeleteIfExists(path_);
        } catch (const FileError&) {
        }
    }
    void Append(std::string_view bytes)
    {
        try {
            if (!out_)
                out_ = std::make_unique<OutFile>(path_);
            out_->Write(bytes);
        } catch (const FileError& e) {
            // The user knows the day's text, not the program's own work file.
            std::string text = e.what();
            for (std::size_t at = text.find(path_); at != std::string::npos; at = text.find(path_, at))
                text.replace(at, path_.size(), dayText_);
            throw FileError::WithMessage(text, dayText_);
        }
    }
    bool Holds() const { return out_ != nullptr; }
    // Passes the kept bytes on to the report pair, then forgets them.
    void CopyTo(ReportPair* pair)
    {
        out_->Commit();
        out_.reset();
        if (pair) {
            InFile in(path_);
            std::vector<char> buffer(kLinePart);
            while (std::size_t n = in.Read(buffer.data(), buffer.size()))
                pair->WritePart(std::string_view(buffer.data(), n));
        }
        DeleteFile(path_);
    }

private:
    std::string path_;
    std::string dayText_;
    std::unique_ptr<OutFile> out_;
};


// A report whose files are still to be made: their paths, the plain file's
// limit, and the report's lines as they are written.
struct PendingReport {
    std::string name;
    std::string plain, twin;
    int limit = 0;
    std::string lines;
};

// Makes a report's two files from its lines.
void WriteReport(const PendingReport& report)
{
    ReportPair pair(report.plain, report.twin, report.limit);
    pair.WriteLines(report.lines);
    pair.Close();
}

// A report is held in memory up to this size, its files then made by a
// helper; a larger one is written as it is read.
constexpr std::size_t kHeldReportBytes = 4 * 1024 * 1024;
// The helpers that make the report files, and the most their waiting reports
// may hold.
constexpr std::size_t kReportWriters = 3;
constexpr std::size_t kHeldReportsBytes = 16 * 1024 * 1024;
// Where the split puts the lines of the day's text: report files. A report's
// lines are gathered as they are read and its files made by a helper once it
// ends (the next report starts, or its lines go nowhere), so that several
// reports' files are made side by side; a report that grows past
// kHeldReportBytes gets its files at once and its lines as they are read. A
// line that the walk passes in parts is held until its end (the cut can only
// place it then): its first megabyte in memory, the rest of it in a file
// beside the day's text.
class ReportFilesSink : public DayTextSink {
public:
    // While the split waits for the helpers, `whileWaiting` runs every few
    // milliseconds.
    // Every report file it starts is noted in `made`, so that a split that
    // fails can take them away again; `stands` learns each report whose two
    // files are complete (on the thread that completed them).
    using Stands = std::function<void(const std::string& name)>;
    ReportFilesSink(const std::string& baseFolder, const std::string& dayText, std::vector<std::string>& made,
                    const PlainLimit& plainLimit, std::function<void()> whileWaiting, Stands stands = {})
        : spellings_(baseFolder), made_(made), plainLimit_(plainLimit), stands_(std::move(stands)),
          longLine_(TemporaryNameFor(dayText + "-line"), dayText),
          writers_(kReportWriters, kHeldReportsBytes, std::move(whileWaiting))
    {
    }

    void Start(const std::string& name) override
    {
        Stop();
        const int limit = plainLimit_ ? plainLimit_(name) : 0;
        pending_ = PendingReport{name, spellings_.PathFor(name), spellings_.PathFor(TwinName(name)), limit, {}};
        made_.push_back(pending_->plain);
        made_.push_back(pending_->twin);
    }
    void Stop() override
    {
        if (pair_) {
            std::unique_ptr<ReportPair> closing = std::move(pair_);
            closing->Close();
            Stand(pairName_);
        } else if (pending_) {
            PendingReport report = std::move(*pending_);
            pending_.reset();
            const std::size_t bytes = report.lines.size();
            writers_.Add(
                [this, report = std::move(report)] {
                    WriteReport(report);
                    Stand(report.name);
                },
                bytes);
        }
    }
    // Every report's files are made; the first failure throws.
    void Finish()
    {
        Stop();
        writers_.Finish();
    }

    void Lines(std::string_view lines) override
    {
        if (pair_) {
            pair_->WriteLines(lines);
            return;
        }
        pending_->lines.append(lines);
        if (pending_->lines.size() > kHeldReportBytes)
            WriteAsRead();
    }

    void HoldPart(std::string_view part) override
    {
        if (head_.size() < kLimiterLineLength)
            head_.append(part.substr(0, kLimiterLineLength - head_.size()));
        if (longLine_.Holds() || held_.size() + part.size() > kHeldLineBytes) {
            longLine_.Append(held_);
            longLine_.Append(part);
            held_.clear();
        } else {
            held_.append(part);
        }
    }
    // The held line goes into the open report (when `keep`) or nowhere.
    void EndHeld(bool keep) override
    {
        if (!keep) {
            if (longLine_.Holds())
                longLine_.CopyTo(nullptr);
        } else if (longLine_.Holds() || pair_) {
            if (!pair_)
                WriteAsRead();
            if (longLine_.Holds())
                longLine_.CopyTo(pair_.get());
            else
                pair_->WritePart(held_);
            pair_->EndLine(head_);
        } else {
            pending_->lines.append(held_);
            pending_->lines.append("\r\n");
            if (pending_->lines.size() > kHeldReportBytes)
                WriteAsRead();
        }
        held_.clear();
        head_.clear();
    }

private:
    // The open report's files are made now, with its lines so far; its
    // further lines go to them as they are read.
    void WriteAsRead()
    {
        pairName_ = pending_->name;
        pair_ = std::make_unique<ReportPair>(pending_->plain, pending_->twin, pending_->limit);
        pair_->WriteLines(pending_->lines);
        pending_.reset();
    }

    void Stand(const std::string& name)
    {
        if (stands_)
            stands_(name);
    }

    FolderSpellings spellings_;
    std::vector<std::string>& made_;
    const PlainLimit& plainLimit_;
    Stands stands_;
    std::optional<PendingReport> pending_;
    std::unique_ptr<ReportPair> pair_;
    std::string pairName_;  // the report pair_ is of
    LongLine longLine_;
    std::string held_, head_;
    FileJobs writers_;  // last: it waits for its helpers before the rest goes
};

}  // namespace

void LoadScheduleList(const std::string& baseFolder, std::vector<std::string>& scheduleLines)
{
    LineReader reader(CaselessPath(baseFolder, kScheduleList));
    scheduleLines.clear();
    std::string line;
    while (scheduleLines.size() < kMaxScheduleLines && reader.ReadLine(line)) {
        if (line.size() > kMaxScheduleLineLength)
            line.resize(kMaxScheduleLineLength);
        scheduleLines.push_back(line);
    }
}

void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, Progress& progress)
{
    SplitDayText(baseFolder, reportNames, scheduleLines, nullptr, nullptr, progress);
}

std::shared_ptr<ReportFiles> StartSplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                                               std::vector<std::string>& scheduleLines, PlainLimit plainLimit,
                                               Progress& progress, const std::string& text)
{
    reportNames.clear();
    if (text.empty())
        LoadScheduleList(baseFolder, scheduleLines);

    std::shared_ptr<ReportFiles> files(new ReportFiles);
    files->baseFolder_ = baseFolder;
    files->dayText_ = text.empty() ? CaselessPath(baseFolder, kDayText) : text;
    files->plainLimit_ = std::move(plainLimit);
    // The text as it is read: a text that changes meanwhile is not the one
    // the notes of the cut are of.
    files->read_ = StampOf(files->dayText_);
    progress.Begin({"Counting the reports", 0, false});
    const std::vector<std::string> markers = ReadMarkerNames(files->dayText_, progress);
    files->markers_ = markers.size();
    ReportCut plan(markers);
    files->names_ = plan.PlannedNames();
    for (const std::string& name : files->names_)
        files->listed_.insert(CaseFolded(name));
    files->walk_ = std::thread([raw = files.get(), plan = std::move(plan)]() mutable { raw->Run(std::move(plan)); });
    reportNames = files->names_;
    return files;
}

ReportFiles::~ReportFiles()
{
    if (walk_.joinable())
        walk_.join();
}

void ReportFiles::NoteMade(const std::string& name)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        made_.insert(CaseFolded(name));
    }
    changed_.notify_all();
}

// The walk of the day's text and the files made on the helpers: on the
// split's own thread, which touches nothing but the report files.
void ReportFiles::Run(ReportCut plan)
{
    std::exception_ptr failure;
    DayTextCut cut;
    std::vector<std::string> listed;
    std::vector<std::string> made;
    try {
        LineReader reader(dayText_);
        std::vector<UnstoredRun> unstored;
        // The walk tells the marker lines it passes.
        class Passed : public Progress {
        public:
            explicit Passed(std::atomic<std::size_t>& count) : count_(count) {}
            void Begin(const ProgressStage&) override {}
            void Advance(std::uint64_t done) override { count_.store(static_cast<std::size_t>(done)); }
            void Pause() override {}

        private:
            std::atomic<std::size_t>& count_;
        } passed(passed_);
        {
            ReportFilesSink files(baseFolder_, dayText_, made, plainLimit_, {},
                                  [this](const std::string& name) { NoteMade(name); });
            WalkDayText(reader, plan, files, unstored, passed);
            files.Finish();
        }
        listed = plan.ListedNames();
        cut.order = plan.MergeOrder();
        for (UnstoredRun& run : unstored)
            run.digest = DigestOf(dayText_, run.from, run.to);
        cut.unstored = std::move(unstored);
        cut.text = StampOf(dayText_) == read_ ? read_ : FileStamp{};
    } catch (...) {
        // A split that fails part way leaves nothing but the day's text: the
        // report files it made go again (its helpers are done by now).
        for (const std::string& path : made)
            DeleteFileIfPossible(path);
        failure = std::current_exception();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cut_ = std::move(cut);
        listedAfter_ = std::move(listed);
        failure_ = failure;
        done_ = true;
        if (failure)
            made_.clear();
    }
    changed_.notify_all();
}

bool ReportFiles::Done() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
}

bool ReportFiles::Stand(const std::vector<std::string>* names) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_)
        return !failure_;
    if (!names)
        return false;
    for (const std::string& name : *names)
        if (const std::string folded = CaseFolded(name); !made_.count(folded) && listed_.count(folded))
            return false;
    return true;
}

void ReportFiles::Wait(const std::vector<std::string>* names, Progress& progress)
{
    // How often a waiting reader is told where the split stands.
    constexpr auto kTellEvery = std::chrono::milliseconds(10);
    while (!Stand(names)) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait_for(lock, kTellEvery);
            if (done_)
                break;
        }
        progress.Advance(passed_.load());
    }
    std::exception_ptr failure;
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failure = failure_;
        done = done_;
    }
    // Told with the lock let go: the window may turn meanwhile and ask.
    if (failure)
        std::rethrow_exception(failure);
    if (done)
        progress.Advance(markers_);
}

DayTextCut ReportFiles::Cut() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cut_;
}

std::vector<std::string> ReportFiles::ListedNames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return listedAfter_;
}

namespace {

void SplitText(const std::string& baseFolder, const std::string& text, std::vector<std::string>& reportNames,
               std::vector<std::string>& scheduleLines, const PlainLimit& plainLimit, DayTextCut* cut,
               Progress& progress)
{
    std::shared_ptr<ReportFiles> files =
        StartSplitDayText(baseFolder, reportNames, scheduleLines, plainLimit, progress, text);
    progress.Begin({"Splitting {done} of {total} reports", files->Markers(), false});
    try {
        files->Wait(nullptr, progress);
    } catch (...) {
        reportNames.clear();
        throw;
    }
    // A text changed while it was cut lists what was made.
    reportNames = files->ListedNames();
    if (cut)
        *cut = files->Cut();
}

}  // namespace

void SplitDayText(const std::string& baseFolder, std::vector<std::string>& reportNames,
                  std::vector<std::string>& scheduleLines, const PlainLimit& plainLimit, DayTextCut* cut,
                  Progress& progress)
{
    SplitText(baseFolder, {}, reportNames, scheduleLines, plainLimit, cut, progress);
}

void SplitKeptText(const std::string& baseFolder, const std::string& text, const PlainLimit& plainLimit)
{
    std::vector<std::string> names, schedule;
    SplitText(baseFolder, text, names, schedule, plainLimit, nullptr, NoProgress());
}

}  // namespace fv
