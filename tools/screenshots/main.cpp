// theme-shots OUTDIR [light]: starts the windows on the sample day in a
// throw-away profile under the Fusion style with a dark colour scheme (the
// light one with "light"), shows an E report and saves the main window as
// OUTDIR/dark-theme.png (light-theme.png).
#include "sampleday/sample_profile.hpp"
#include "screenshots/sample_windows.hpp"
#include "support/dark_palette.hpp"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: theme-shots OUTDIR [light]\n");
        return 2;
    }
    const std::string out = argv[1];
    const bool light = argc == 3 && std::string(argv[2]) == "light";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path profile = fv::sampleday::MakeSampleProfile("theme-shots");

    int rc = 1;
    {
        QApplication app(argc, argv);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        if (!light)
            QApplication::setPalette(fv::DarkFusionPalette());
        fv::SampleWindows sample;
        fv::TMainForm& form = sample.form();
        sample.ShowFirst('E');
        form.reportList().setFocus();
        QTest::qWait(50);
        const std::string file = out + (light ? "/light-theme.png" : "/dark-theme.png");
        rc = form.grab().save(QString::fromStdString(file)) ? 0 : 1;
        form.close();
    }
    fs::remove_all(profile);
    return rc;
}
