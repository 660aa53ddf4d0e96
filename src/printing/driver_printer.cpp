#include "printing/driver_printer.hpp"

#include "platform/cups/printers.hpp"

#include <QPrinter>

namespace fv {

std::unique_ptr<QPrinter> MakeDriverPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(QString::fromStdString(PrinterList::Instance().CurrentDeviceName()));
    return printer;
}

}  // namespace fv
