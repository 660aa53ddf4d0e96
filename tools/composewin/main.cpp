// compose-win FOLDER FILE LETTER OUT.pdf [legal] [dpi=N]
//
// Prints FOLDER/FILE (a combined print file) with the given layout letter (G,
// H, I or J) into the PDF file OUT.pdf, through the same composer and QPrinter
// canvas as a driver print job: letter paper (legal paper with "legal"), and
// device units of the driver printer's high resolution unless dpi=N sets
// another (the row spacing limit is in device units).
#include "printing/forms/printer_canvas.hpp"
#include "printing/win_composer.hpp"

#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 5 || std::strlen(argv[3]) != 1) {
        std::fprintf(stderr, "usage: compose-win FOLDER FILE LETTER OUT.pdf [legal] [dpi=N]\n");
        return 2;
    }
    // Printing to a file needs no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    bool legal = false;
    int dpi = 0;
    for (int i = 5; i < argc; ++i) {
        legal = legal || std::strcmp(argv[i], "legal") == 0;
        if (std::strncmp(argv[i], "dpi=", 4) == 0)
            dpi = std::atoi(argv[i] + 4);
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(argv[4]));
    printer.setPageSize(QPageSize(legal ? QPageSize::Legal : QPageSize::Letter));
    if (dpi > 0)
        printer.setResolution(dpi);
    try {
        fv::PrinterCanvas canvas(printer);
        fv::ComposeWIN(folder, argv[2], argv[3][0], canvas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
