#include "printing/driver_printer.hpp"

#include "platform/cups/printers.hpp"
#include "platform/widgets/page_size.hpp"

#include <QPageLayout>
#include <QPrinter>

namespace fv {

std::unique_ptr<QPrinter> MakeDriverPrinter()
{
    const PrinterList& printers = PrinterList::Instance();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const std::string device = printers.CurrentDeviceName();
    if (!device.empty())
        printer->setPrinterName(QString::fromStdString(device));
    printer->setDocName(QStringLiteral("Furlview"));

    const PageSettings& page = printers.Page();
    if (QPageSize size = PageSizeNamed(page.paperName); size.isValid())
        printer->setPageSize(size);
    printer->setPageOrientation(page.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                : QPageLayout::Portrait);
    return printer;
}

bool PrintsOnQueue(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
           !printer.printerName().isEmpty();
}

}  // namespace fv
