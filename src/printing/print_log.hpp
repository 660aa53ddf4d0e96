#pragma once
// The day's print log: every print job of the day that went out, or was
// meant to, and where it ended. It is kept in the folder tree
// (Exec/Furlview.LOG), so that it outlives a run: a job still waiting when
// the window closed is there at the next start, and so is the morning's job
// of a run without a window. A line a job, its fields separated by tabs:
//
//   date  time  what  printer  mode  legal  duplex  copies  sheets  job  step  outcome  report ...
//
// "what" is P (PRINT: the checked reports, stamped) or V (the report on
// view, as it is), "job" the scheduler's job number (0: none), "step" a word
// for where the job is and "outcome" its words; each report is a name in the
// folder tree. A field's "%", tabs and other control bytes are written as
// "%" and two hexadecimal digits. A line that does not read so is passed over;
// the file is replaced whole at every write, keeping the day's lines only.
#include "platform/core/clock.hpp"
#include "printing/job_status.hpp"
#include "state/settings.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace fv {

struct PrintLogEntry {
    enum class What { Checked, View };

    std::string date;  // "2015-11-26"
    std::string time;  // "09:03:07"
    What what = What::Checked;
    std::string printer;  // as the user knows it: "queue" or "queue/instance"
    int mode = 2;
    PaperOptions paper;
    int copies = 1;
    std::size_t sheets = 0;
    int job = 0;
    JobStatus status;  // its step and words (the status cell's letters are not kept)
    std::vector<std::string> reports;

    // The job on the scheduler, as it is followed.
    FollowedJob Followed() const;
    // Takes the job as it went (its printer, copies, sheets and number) and
    // where it is now.
    void Take(const FollowedJob& job, const JobStatus& now);
    bool operator==(const PrintLogEntry&) const = default;
};

// The date and time of an entry made at `now`.
std::string LogDate(const LocalTime& now);
std::string LogTime(const LocalTime& now);

// The entries of the log file at path, oldest first; none when there is no
// file. A file that cannot be read throws FileError.
std::vector<PrintLogEntry> ReadPrintLog(const std::string& path);
// Replaces the log file at path (atomically) with the entries dated `date`.
void WritePrintLog(const std::string& path, const std::vector<PrintLogEntry>& entries, const std::string& date);
// Keeps `entry` in the log file at path: it takes the place of the entry of
// the same job (the same date, time, printer and job number), or is added at
// the end. The entries of earlier days go.
void RecordPrintJob(const std::string& path, const PrintLogEntry& entry);

}  // namespace fv
