#include "printing/forms/driver_printer.hpp"

#include "platform/cups/printers.hpp"
#include "platform/widgets/page_size.hpp"

#include <QPageLayout>
#include <QPrinter>

#include <stdexcept>

namespace fv {

namespace {
constexpr int kDriverResolution = 600;
}  // namespace

std::unique_ptr<QPrinter> MakeDriverPrinter(const PrinterList& printers)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The layout's device units are the printer's own pixels: at the laser
    // printer's 600 dots an inch the row limit of 120 units and the schedule's
    // fixed offsets give the spacing they were made for (1200 would crowd
    // them).
    printer->setResolution(kDriverResolution);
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

bool PrintsOnCurrentPrinter(const QPrinter& printer, const PrinterList& printers)
{
    // Qt keeps its previous queue (the default) when it is given one it does
    // not offer; the name tells whether the document would go elsewhere.
    const std::string device = printers.CurrentDeviceName();
    return !device.empty() && printer.isValid() && printer.outputFormat() == QPrinter::NativeFormat &&
           printer.outputFileName().isEmpty() && printer.printerName().toStdString() == device;
}

std::unique_ptr<QPrinter> OpenCurrentPrinter(const PrinterList& printers)
{
    std::unique_ptr<QPrinter> printer = MakeDriverPrinter(printers);
    if (!PrintsOnCurrentPrinter(*printer, printers)) {
        const std::string device = printers.CurrentDeviceName();
        throw std::runtime_error(device.empty() ? std::string("There is no printer to print on.")
                                                : "Cannot print on " + device + ": the printer is not available.");
    }
    return printer;
}

}  // namespace fv
