// bench-furlview [--days N]
//
// Builds a large day from N sample days (20 unless told), then times:
//   intake   decoding the race-data file, splitting it into report files,
//            listing them with the E reports limited, and merging them back;
//   compose  the PCL composer on a print file of every report, in G, H and J;
//   viewer   loading the longest report into a read-only text view.
// It prints each figure in milliseconds and the memory the process holds
// after each stage: the streaming stages must not grow with the input.
// The viewer holds its report whole; the other stages hold one line or page.
#include "intake/catalogue.hpp"
#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_files.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/core/text_lines.hpp"
#include "printing/pcl_composer.hpp"
#include "sampleday/sample_day.hpp"

#include <QApplication>
#include <QPlainTextEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The memory the process holds right now (resident set), in kilobytes.
long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

template <class Body>
void Time(const char* name, std::size_t inputBytes, Body&& body)
{
    auto start = std::chrono::steady_clock::now();
    body();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-22s %10.1f ms   input %8.1f KB   memory %8ld KB\n", name, ms, inputBytes / 1024.0,
                ResidentKilobytes());
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--days") == 0)
            days = std::atoi(argv[i + 1]);
    if (days < 1)
        days = 1;

    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    fs::path root = fs::temp_directory_path() / ("fv-bench-" + std::to_string(::getpid()));
    std::string base = (root / "base").string() + "/";
    fs::create_directories(base + "Data");

    // One large day: the reports of several sample days, renamed so that every
    // report keeps a name of its own.
    std::string dayText;
    for (int d = 0; d < days; ++d) {
        std::string text = fv::sampleday::MakeDayText({static_cast<unsigned>(d + 1), 15338});
        if (!text.empty() && text.back() == 0x1A)
            text.pop_back();
        // Names look like "E1-Aqu.RPT": the day's number replaces "PT".
        for (std::size_t at = text.find("\x0C@"); at != std::string::npos; at = text.find("\x0C@", at + 2)) {
            text[at + 10] = static_cast<char>('0' + d / 10 % 10);
            text[at + 11] = static_cast<char>('0' + d % 10);
        }
        dayText += text;
    }
    {
        std::ofstream out(base + "Data/Furlview.DAT", std::ios::binary);
        std::string data = fv::sampleday::ScrambleRaceData(dayText, 15338);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    {
        std::ofstream out(base + "SimoDump.LST", std::ios::binary);
        std::string schedule = fv::sampleday::EmbeddedText("Z");
        out.write(schedule.data(), static_cast<std::streamsize>(schedule.size()));
    }
    std::size_t dayBytes = dayText.size();
    std::printf("a day of %zu KB from %d sample days\n", dayBytes / 1024, days);
    std::string().swap(dayText);  // the stages below stream from the files

    std::vector<std::string> names, schedule;
    Time("intake: decode", dayBytes, [&] { fv::DecodeRaceData(base, "0000", [](const std::string&) {}); });
    Time("intake: split", dayBytes, [&] { fv::SplitDayText(base, names, schedule); });
    Time("intake: list + limit", dayBytes, [&] {
        fv::BuildCatalogue(names, "AXEB", "ABCDEFGHIJKLMNOPQRSTUVWXY", true,
                           [&](const std::string& name) { fv::LimitPerformances(base, name, 3); });
    });

    // The print file: every report, as a PRINT of all of them would gather it.
    {
        fv::LineWriter print(base + "Furlview.PRN");
        std::string line;
        for (const std::string& name : names) {
            fv::LineReader reader(fv::CaselessPath(base, name));
            while (reader.ReadLine(line))
                print.WriteLine(line);
        }
        print.Commit();
    }
    std::size_t printBytes = fs::file_size(base + "Furlview.PRN");
    for (char letter : {'G', 'H', 'J'}) {
        std::string label = std::string("compose: letter ") + letter;
        Time(label.c_str(), printBytes, [&] { fv::ComposePCL(base, "Furlview.PRN", letter, false, false); });
    }

    // The viewer: a report of several thousand lines (report lines repeated).
    const std::size_t kViewerLines = 6000;
    std::string viewerFile = base + "Viewer.TST";
    {
        fv::LineWriter out(viewerFile);
        std::size_t written = 0;
        std::string line;
        for (std::size_t i = 0; written < kViewerLines; i = (i + 1) % names.size()) {
            fv::LineReader reader(fv::CaselessPath(base, names[i]));
            while (written < kViewerLines && reader.ReadLine(line)) {
                out.WriteLine(line);
                ++written;
            }
        }
        out.Commit();
    }
    QPlainTextEdit view;
    view.setReadOnly(true);
    view.resize(666, 545);
    view.show();
    Time("viewer: load 6000 lines", fs::file_size(viewerFile), [&] {
        view.setPlainText(fv::Cp437ToQString(fv::ReadLinesJoined(viewerFile)));
        app.processEvents();
    });

    Time("intake: merge", dayBytes, [&] { fv::MergeDayText(base, names); });

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
