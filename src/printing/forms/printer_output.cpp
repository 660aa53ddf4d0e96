#include "printing/forms/printer_output.hpp"

#include "platform/cups/printers.hpp"
#include "platform/cups/raw_spool.hpp"
#include "printing/forms/driver_printer.hpp"

#include <QPrinter>

namespace fv {

CurrentPrinterOutput::CurrentPrinterOutput(const PrinterList& printers) : printers_(printers) {}

CurrentPrinterOutput::~CurrentPrinterOutput() = default;

Canvas& CurrentPrinterOutput::DriverCanvas()
{
    printer_ = OpenCurrentPrinter(printers_);
    canvas_.emplace(*printer_);
    counted_.emplace(*canvas_);
    return *counted_;
}

void CurrentPrinterOutput::TakePclStream(const std::string& path)
{
    SpoolRawFile(path, printers_);
    pclSheets_ = CountPclSheets(path);
}

QString CurrentPrinterOutput::Outcome() const
{
    const std::size_t sheets = counted_ ? counted_->Sheets() : pclSheets_;
    if (sheets == 0)
        return "PRINT: nothing to print.";
    return QString("PRINT: %1 %2 sent to %3.")
        .arg(sheets)
        .arg(sheets == 1 ? "sheet" : "sheets")
        .arg(QString::fromStdString(printers_.CurrentDeviceName()));
}

}  // namespace fv
