#include "platform/widgets/qprinter_settings.hpp"

#include "platform/widgets/page_size.hpp"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include <utility>

namespace fv {

namespace {

// Where Qt's printing support keeps the queue's own options of a printer (the
// print dialog's properties put them there, its hand-over to the queue sends
// them): name, value, name, value ...
const QPrintEngine::PrintEnginePropertyKey kQueueOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The option that prints a document's pages last to first.
const JobOption kLastPageFirst{"outputorder", "reverse"};

// The sides as Qt names them; Qt's "auto" is what the printer does unless told.
constexpr std::pair<Sides, QPrinter::DuplexMode> kSides[] = {
    {Sides::PrinterDefault, QPrinter::DuplexAuto},
    {Sides::OneSided, QPrinter::DuplexNone},
    {Sides::LongEdge, QPrinter::DuplexLongSide},
    {Sides::ShortEdge, QPrinter::DuplexShortSide},
};

}  // namespace

void ApplyPrinterSettings(QPrinter& printer, const PrinterSettings& settings)
{
    if (QPageSize size = PageSizeNamed(settings.paperName); size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(settings.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                   : QPageLayout::Portrait);
    if (settings.margins) {
        const PageMargins& m = *settings.margins;
        printer.setPageMargins(QMarginsF(m.left, m.top, m.right, m.bottom), QPageLayout::Point);
    }
    printer.setCopyCount(settings.copies);
    printer.setCollateCopies(true);
    if (settings.sides != Sides::PrinterDefault)
        for (const auto& [sides, duplex] : kSides)
            if (sides == settings.sides)
                printer.setDuplex(duplex);
    printer.setPageOrder(settings.lastPageFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    QStringList options;
    std::vector<JobOption> queueOptions = settings.queueOptions;
    if (settings.lastPageFirst)
        queueOptions.push_back(kLastPageFirst);
    for (const JobOption& option : queueOptions)
        options << QString::fromStdString(option.name) << QString::fromStdString(option.value);
    if (QPrintEngine* engine = printer.printEngine())
        engine->setProperty(kQueueOptions, options);
}

std::vector<JobOption> QueueOptionsOf(const QPrinter& printer)
{
    std::vector<JobOption> options;
    const QPrintEngine* engine = printer.printEngine();
    const QStringList list = engine ? engine->property(kQueueOptions).toStringList() : QStringList();
    for (qsizetype i = 0; i + 1 < list.size(); i += 2)
        options.push_back({list[i].toStdString(), list[i + 1].toStdString()});
    return options;
}

PrinterSettings ReadPrinterSettings(const QPrinter& printer)
{
    PrinterSettings settings;
    const QPageLayout layout = printer.pageLayout();
    settings.paperName = PageSizeName(layout.pageSize());
    settings.orientation =
        layout.orientation() == QPageLayout::Landscape ? PaperOrientation::Landscape : PaperOrientation::Portrait;
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    settings.margins = PageMargins{margins.left(), margins.top(), margins.right(), margins.bottom()};
    settings.copies = printer.copyCount();
    for (const auto& [sides, duplex] : kSides)
        if (duplex == printer.duplex())
            settings.sides = sides;
    // The page order is the printer's own setting; its option is made from it.
    settings.lastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    for (const JobOption& option : QueueOptionsOf(printer))
        if (option.name != kLastPageFirst.name)
            settings.queueOptions.push_back(option);
    return settings;
}

}  // namespace fv
