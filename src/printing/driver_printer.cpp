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

bool PrintsOnCurrentPrinter(const QPrinter& printer)
{
    // Qt keeps its previous queue (the default) when it is given one it does
    // not offer; the name tells whether the document would go elsewhere.
    const std::string device = PrinterList::Instance().CurrentDeviceName();
    return !device.empty() && printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat &&
           printer.outputFileName().isEmpty() && printer.printerName().toStdString() == device;
}

}  // namespace fv
