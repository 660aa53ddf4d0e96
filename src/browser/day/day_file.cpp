#include "browser/day/day_file.hpp"

#include "browser/archive/archive.hpp"
#include "intake/day_intake.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace fv {

namespace {

// The largest race-data file: the header and the most records a header can
// count, and one record of whatever follows.
constexpr std::size_t kMaxRaceDataBytes = (1 + 65535 + 1) * kRaceRecordSize;

FileError NotRaceData(const std::string& path, const std::string& reason)
{
    return FileError::WithMessage("The file \"" + path + "\" is not a race-data file:\n" + reason, path);
}

// The bytes read and the records checked between two reports of progress.
constexpr std::size_t kReadStep = 1 << 20;
constexpr unsigned kCheckStep = 64;

std::string ReadWhole(const std::string& path, Progress& progress)
{
    InFile in(path);
    if (in.Size() > kMaxRaceDataBytes)
        throw NotRaceData(path, "it is too large (" + std::to_string(in.Size()) + " bytes).");
    progress.Begin({"Reading the day file", in.Size()});
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(in.Size()));
    std::vector<char> buffer(kReadStep);
    while (std::size_t n = in.Read(buffer.data(), buffer.size())) {
        bytes.append(buffer.data(), n);
        if (bytes.size() > kMaxRaceDataBytes)
            throw NotRaceData(path, "it is too large.");
        progress.Advance(bytes.size());
    }
    return bytes;
}

// The report names of the marker lines of a day's text taken a stretch at a
// time, up to the text's end mark.
class MarkerLines {
public:
    // Takes the next stretch of the text; false once the end mark is reached
    // (the rest of the text is not read).
    bool Take(std::string_view text)
    {
        const std::size_t end = text.find('\x1A');
        text = text.substr(0, end);
        for (std::size_t nl; (nl = text.find('\n')) != std::string_view::npos; text.remove_prefix(nl + 1)) {
            if (partial_.empty()) {
                Line(text.substr(0, nl));
            } else {
                partial_.append(text.substr(0, nl));
                Line(partial_);
                partial_.clear();
            }
        }
        partial_.append(text);
        return end == std::string_view::npos;
    }
    // The names found; the last line counts without a line end.
    std::vector<std::string> Names()
    {
        if (!partial_.empty())
            Line(std::exchange(partial_, std::string()));
        return std::move(names_);
    }

private:
    void Line(std::string_view line)
    {
        if (std::string name = MarkerName(line); !name.empty())
            names_.push_back(std::move(name));
    }
    std::string partial_;  // the line under way, from the stretches before
    std::vector<std::string> names_;
};

// A race-data file's decoded text and the report names of its markers,
// decoded a stretch of records at a time (the stage "Checking the day file").
void DecodeAndName(DayFile& file, const std::string& userId, Progress& progress)
{
    RaceBytesDecoder decoder(file.bytes, userId);
    progress.Begin({"Checking the day file", decoder.Records()});
    file.text.reserve(std::size_t{decoder.Records()} * kRaceRecordSize);
    MarkerLines lines;
    bool naming = true;  // until the text's end mark
    while (decoder.Decoded() < decoder.Records()) {
        const std::string_view stretch = decoder.Next(kCheckStep);
        file.text.append(stretch);
        naming = naming && lines.Take(stretch);
        progress.Advance(decoder.Decoded());
    }
    file.reportNames = lines.Names();
}

// "26Nov15" from "Thu 26-Nov-2015"; empty for a text of another shape.
std::string DateStem(const std::string& raceDate)
{
    if (raceDate.size() < 15 || raceDate[3] != ' ' || raceDate[6] != '-' || raceDate[10] != '-')
        return {};
    return raceDate.substr(4, 2) + raceDate.substr(7, 3) + raceDate.substr(raceDate.size() - 2);
}

// The old day's files while the new day is being made: each one kept under a
// second name until the new day stands (then the second names go) or fails
// (then every file is put back as it was).
class OldDayFiles {
public:
    ~OldDayFiles() { Drop(); }

    // A file the new day replaces by a rename: it stays in place, a second
    // name keeps its bytes. A missing file is noted, so that putting back
    // removes what the new day put there.
    void KeepBeside(const std::string& path)
    {
        const std::string aside = AsideName(path);
        if (!FileExists(path)) {
            kept_.push_back({path, std::string()});
            return;
        }
        DeleteIfExists(aside);
        if (!LinkFile(path, aside)) {
            // A file system without hard links: a copy does as well.
            InFile in(path);
            OutFile out(aside);
            char buffer[64 * 1024];
            while (std::size_t n = in.Read(buffer, sizeof buffer))
                out.Write(buffer, n);
            out.Commit();
        }
        kept_.push_back({path, aside});
    }
    // Every file back as it was, the last kept first. Best effort: the
    // error that made the new day fail is the one the user is told.
    void PutBack()
    {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->aside.empty())
                DeleteFileIfPossible(it->path);
            else if (StampOf(it->aside).SameFile(StampOf(it->path)))
                DeleteFileIfPossible(it->aside);  // still in place (a rename would not remove the second name)
            else
                RenameFileIfPossible(it->aside, it->path);
        }
        kept_.clear();
    }
    // The new day stands: the second names go.
    void Drop()
    {
        for (const Kept& kept : kept_)
            if (!kept.aside.empty())
                DeleteFileIfPossible(kept.aside);
        kept_.clear();
    }

private:
    // Of the program's temporary naming, so that a run killed half way
    // leaves nothing the next start does not remove.
    static std::string AsideName(const std::string& path) { return TemporaryNameFor(path + "-old"); }

    struct Kept {
        std::string path, aside;  // aside empty: the file was not there
    };
    std::vector<Kept> kept_;
};

}  // namespace

DayFile ReadDayFile(const std::string& path, const std::string& userId, Progress& progress)
{
    DayFile file;
    file.path = path;
    file.bytes = ReadWhole(path, progress);
    if (file.bytes.size() < kRaceRecordSize)
        throw NotRaceData(path, "it is too short (" + std::to_string(file.bytes.size()) +
                                    " bytes; a race-data file begins with a header record of 4096 bytes).");
    const RaceDataHeader header = ReadRaceDataHeader(file.bytes);
    if (header.recordCount == 0)
        throw NotRaceData(path, "its header counts no records, so it holds no race day.");
    const std::size_t held = file.bytes.size() / kRaceRecordSize - 1;
    if (held < header.recordCount)
        throw NotRaceData(path, "its header counts " + std::to_string(header.recordCount) +
                                    " records of 4096 bytes, but only " + std::to_string(held) +
                                    (held == 1 ? " follows" : " follow") +
                                    " it (the file may not have been copied completely).");
    DecodeAndName(file, userId, progress);
    if (file.reportNames.empty())
        throw NotRaceData(path, "its decoded text holds no report.");
    file.raceDate = DateText(header.dayNumber);
    return file;
}

bool DayOnView(const RunState& state)
{
    return FileExists(state.Path(kDayText));
}

std::string ReplaceDayQuestion(const RunState& state, const DayFile& file)
{
    const std::string old = state.day.RaceDate.empty() ? "the day on view" : "the day of " + state.day.RaceDate;
    return "Replace " + old + " with the day of " + file.raceDate + "?";
}

std::vector<std::string> DayArchiveNames(const std::string& raceDate)
{
    std::string stem = DateStem(raceDate);
    if (stem.empty())
        stem = "Undated";
    std::vector<std::string> names{stem + ".DAY"};
    for (char c = 'b'; c <= 'z'; ++c)
        names.push_back(stem + c + ".DAY");
    return names;
}

KeptDay KeepDayInArchive(const RunState& state)
{
    MakeFolderIfMissing(CaselessPath(state.BaseFolder, kArchiveFolder));
    const std::vector<std::string> names = DayArchiveNames(state.day.RaceDate);
    // The day's text is written once, beside the first name under the
    // program's temporary naming (which the next start cleans), then given
    // the first name that is free (a link never replaces a file) or found
    // there. Written in place: it is a temporary file already.
    const std::string written = TemporaryNameFor(ArchivePath(state.BaseFolder, names.front()));
    if (state.day.Split) {
        WriteMergedDayText(state.BaseFolder, state.day.ReportNames, written, state.day.TextCut.get(),
                           OutFile::Replace::InPlace);
    } else if (state.day.Uncut) {
        // Never cut: kept as a split and a close straight after would leave it.
        WriteMergedFormOfText(state.Path(kDayText), written, OutFile::Replace::InPlace);
    } else {
        // Not split completely: a close leaves the day's text as it is.
        InFile in(state.Path(kDayText));
        OutFile out(written);
        char buffer[64 * 1024];
        while (std::size_t n = in.Read(buffer, sizeof buffer))
            out.Write(buffer, n);
        out.Commit();
    }
    struct Written {
        std::string path;
        ~Written() { DeleteFileIfPossible(path); }
    } cleanup{written};
    for (const std::string& name : names) {
        const std::string path = ArchivePath(state.BaseFolder, name);
        if (FileExists(path)) {
            if (SameContent(path, written))
                return {name, false};
            continue;
        }
        if (TakeFreeName(written, path))
            return {name, true};
    }
    throw FileError::WithMessage("The day on view cannot be kept in the Archive folder: the names " + names.front() +
                                     " to " + names.back() + " all hold other days.\nLoad or move some of them, "
                                     "then open the day file again.",
                                 written);
}

OpenedDay OpenDay(RunState& state, const DayFile& file, Progress& progress, const std::function<void()>& lastCheck)
{
    OpenedDay opened;
    // The new day, made beside the day on view: it becomes the day on view
    // once it stands, and a failure drops it.
    Day day;
    OldDayFiles old;
    std::string kept, keptArchive;  // the archive holding the day on view; the one made for it
    bool oldReportsGone = false, newText = false;
    try {
        if (DayOnView(state)) {
            opened.kept = KeepDayInArchive(state);
            kept = ArchivePath(state.BaseFolder, opened.kept.name);
            if (opened.kept.made)
                keptArchive = kept;
        }

        MakeFolderIfMissing(CaselessPath(state.BaseFolder, kDataFolder));
        const std::string raceData = state.Path(kRaceDataFile);
        if (!StampOf(file.path).SameFile(StampOf(raceData))) {
            old.KeepBeside(raceData);
            OutFile out(raceData, OutFile::Replace::Atomically);
            out.Write(file.bytes);
            out.Commit();
        }
        // The day's text the file was decoded into when it was read: written
        // as a decoding writes it, never decoded again.
        old.KeepBeside(state.Path(kDayText));
        {
            OutFile out(state.Path(kDayText), OutFile::Replace::Atomically);
            out.Write(file.text);
            out.Commit();
        }
        newText = true;
        // The old day's report files go: the day is kept whole in the
        // Archive, from which a failure makes them again.
        if (state.day.Split) {
            oldReportsGone = true;
            DeleteReportFiles(state.BaseFolder, state.day.ReportNames);
        }

        day.RaceDate = file.raceDate;
        opened.listing = TakeInDayText(std::as_const(state), day, progress);
        if (lastCheck)
            lastCheck();
    } catch (...) {
        // What the new day made goes; the old day comes back.
        if (newText) {
            for (const std::string& name : file.reportNames) {
                if (!IsUsableReportName(name))
                    continue;
                DeleteFileIfPossible(state.Path(name));
                DeleteFileIfPossible(state.Path(TwinName(name)));
            }
        }
        old.PutBack();
        bool remade = true;
        if (oldReportsGone) {
            try {
                MakeReportFilesFrom(state, kept);
            } catch (...) {
                // The old day's report files cannot be made again: it stays
                // whole in its archive, and the day on view becomes its text
                // alone, which the close leaves as it is.
                remade = false;
                Day textOnly;
                textOnly.RaceDate = state.day.RaceDate;
                textOnly.ScheduleLines = state.day.ScheduleLines;
                state.TakeDay(std::move(textOnly));
            }
        }
        if (remade && !keptArchive.empty())
            DeleteFileIfPossible(keptArchive);
        throw;
    }
    old.Drop();
    state.TakeDay(std::move(day));
    return opened;
}

}  // namespace fv
