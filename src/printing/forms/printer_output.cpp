/*
 * Takes a job's sheets to the current printer either as drawing on a queue canvas wrapped in a
 * counter or as a PCL file spooled raw, then words the outcome from the count that path left.
 */
#include "printing/forms/printer_output.hpp"

#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"

namespace fv {

CurrentPrinterOutput::CurrentPrinterOutput(const PrinterList& printers) : printers_(printers) {}

CurrentPrinterOutput::~CurrentPrinterOutput() = default;

Canvas& CurrentPrinterOutput::DriverCanvas(Progress& progress)
{
    queue_ = std::make_unique<QueueCanvas>(printers_, progress);
    counted_.emplace(*queue_);
    return *counted_;
}

void CurrentPrinterOutput::TakePclStream(const std::string& path, Progress& progress)
{
    SpoolRawFile(path, printers_, progress);
    // Counted after the spool, so an error thrown there leaves the count unchanged.
    pclSheets_ = CountPclSheets(path);
}

QString SheetsText(std::size_t sheets, int copies)
{
    return QString("%1%2 %3")
        .arg(copies > 1 ? QString("%1 copies of ").arg(copies) : QString())
        .arg(sheets)
        .arg(sheets == 1 ? "sheet" : "sheets");
}

QString CurrentPrinterOutput::Outcome() const
{
    // Without a driver canvas the PCL count stands, 0 if no stream came.
    const std::size_t sheets = counted_ ? counted_->Sheets() : pclSheets_;
    if (sheets == 0)
        return "PRINT: nothing to print.";
    return QString("PRINT: %1 sent to %2.")
        .arg(SheetsText(sheets, printers_.Settings().copies), QString::fromStdString(printers_.CurrentDeviceName()));
}

}  // namespace fv
