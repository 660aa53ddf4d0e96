#pragma once
// The current printer as a job's sheets reach it, for PRINT and the current
// view alike: a driver-family job draws on its queue (opened when the first
// sheet is drawn), a PCL stream goes to it raw. It counts the sheets that
// went, for the note of a finished job, and keeps the job the scheduler took,
// to be followed there.
#include "printing/forms/driver_printer.hpp"
#include "printing/job_status.hpp"
#include "printing/print_job.hpp"
#include "printing/sheet_count.hpp"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fv {

class PrinterList;

class CurrentPrinterOutput : public SheetOutput {
public:
    // `sending`, when given, is told the job as its document starts to go to
    // the scheduler.
    explicit CurrentPrinterOutput(const PrinterList& printers,
                                  std::function<void(const FollowedJob&)> sending = {});
    ~CurrentPrinterOutput() override;

    Canvas& DriverCanvas(Progress& progress) override;
    void TakePclStream(const std::string& path, Progress& progress) override;

    // What the note of a job that went out says ("PRINT: 3 sheets sent to
    // Laser.", "PRINT: 2 copies of 3 sheets sent to Laser."); a job that did
    // not go out has thrown on its way.
    QString Outcome() const;
    // The job as it went: its printer, sheets and copies, and the number the
    // scheduler gave it (0 while none was made: nothing to print).
    FollowedJob Job() const;

private:
    const PrinterList& printers_;
    std::function<void(const FollowedJob&)> sending_;
    std::unique_ptr<QueueCanvas> queue_;
    std::optional<SheetCountingCanvas> counted_;
    std::size_t pclSheets_ = 0;
    SpooledJob spooled_;
};

// What a job for the current printer must know before it is composed: empty
// when the printer can take it; otherwise what holds the printer's jobs
// ("Laser is stopped: Out of paper in tray 2"), for the caller to ask or tell.
// A printer that refuses new jobs, or a scheduler that does not answer in
// time, throws the message the job would end with ("Cannot print on Laser:
// it is not accepting jobs: ..."). Without a current printer, or with a
// scheduler that cannot be reached or does not know the printer, the job
// itself tells what is wrong: empty.
std::string CheckPrinterBeforeSending(const PrinterList& printers);

}  // namespace fv
