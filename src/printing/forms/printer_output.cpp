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
    pclSheets_ = CountPclSheets(path);
}

QString CurrentPrinterOutput::Outcome() const
{
    const std::size_t sheets = counted_ ? counted_->Sheets() : pclSheets_;
    if (sheets == 0)
        return "PRINT: nothing to print.";
    const int copies = printers_.Settings().copies;
    return QString("PRINT: %1%2 %3 sent to %4.")
        .arg(copies > 1 ? QString("%1 copies of ").arg(copies) : QString())
        .arg(sheets)
        .arg(sheets == 1 ? "sheet" : "sheets")
        .arg(QString::fromStdString(printers_.CurrentDeviceName()));
}

}  // namespace fv
