#pragma once
// The current printer as a job's sheets reach it, for PRINT and the current
// view alike: a driver-family job draws on its queue (opened when the first
// sheet is drawn), a PCL stream goes to it raw. It counts the sheets that
// went, for the note of a finished job.
#include "printing/forms/driver_printer.hpp"
#include "printing/print_job.hpp"
#include "printing/sheet_count.hpp"

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace fv {

class PrinterList;

// How many sheets of how many copies: "1 sheet", "12 sheets", "2 copies of
// 12 sheets".
QString SheetsText(std::size_t sheets, int copies);

class CurrentPrinterOutput : public SheetOutput {
public:
    explicit CurrentPrinterOutput(const PrinterList& printers);
    ~CurrentPrinterOutput() override;

    Canvas& DriverCanvas(Progress& progress) override;
    void TakePclStream(const std::string& path, Progress& progress) override;

    // What the note of a job that went out says ("PRINT: 3 sheets sent to
    // Laser.", "PRINT: 2 copies of 3 sheets sent to Laser."); a job that did
    // not go out has thrown on its way.
    QString Outcome() const;

private:
    const PrinterList& printers_;
    std::unique_ptr<QueueCanvas> queue_;
    std::optional<SheetCountingCanvas> counted_;
    std::size_t pclSheets_ = 0;
};

}  // namespace fv
