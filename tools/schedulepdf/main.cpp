// schedule-pdf FOLDER OUT.PDF [OPTIMUM MAXIMUM] [2up] [date=TEXT]
//
// Prints every line of FOLDER's schedule list ("SimoDump.LST") to OUT.PDF on
// letter paper at 1200 dots per inch, fitted by the optimum and maximum line
// counts (32 and 64 unless given) exactly as "Print Simo Schedule" prints the
// lines it selects; "2up" puts the second half of a two-page schedule beside
// the first. The heading is the date text given, "Race Date" otherwise.
#include "printing/forms/printer_canvas.hpp"
#include "schedule/schedule_printer.hpp"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: schedule-pdf FOLDER OUT.PDF [OPTIMUM MAXIMUM] [2up] [date=TEXT]\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::vector<unsigned> counts;
    bool twoUp = false;
    std::string heading = "Race Date";
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "2up") == 0)
            twoUp = true;
        else if (std::strncmp(argv[i], "date=", 5) == 0)
            heading = argv[i] + 5;
        else
            counts.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    }
    const auto optimum = static_cast<std::uint16_t>(counts.size() > 0 ? counts[0] : 32);
    const auto maximum = static_cast<std::uint16_t>(counts.size() > 1 ? counts[1] : 64);

    QGuiApplication app(argc, argv);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[2]));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    try {
        fv::PrinterCanvas canvas(printer);
        if (!fv::PrintScheduleList(folder, optimum, maximum, heading, [twoUp] { return twoUp; }, canvas)) {
            std::fprintf(stderr, "the schedule list is empty\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
