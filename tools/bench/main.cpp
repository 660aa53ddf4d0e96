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
//
// bench-furlview --figures --days N [--runs R]
//
// Prints, for the day of N sample days, the median of R runs (at least 5) of
// each stage beside the median of its reference, run alternately with it:
//   SIZE mb                      the day's text in MB
//   decode OURS REF              decoding the race-data file; cp of it
//   split+list OURS REF          splitting and listing with the E reports
//                                limited; cp of the day's text, twice
//   merge OURS REF               merging back; cp of the day's text once
//   compose-G OURS REF           composing the day's text as a print file in
//                                letter G; cp of that print file
// (milliseconds; the references are cp processes, started and waited for).
//
// bench-furlview --make-day FOLDER --days N
//
// Writes the day of N sample days into FOLDER (a base folder): its race-data
// file Data/Furlview.DAT and SimoDump.LST, and prints the day's text in MB.
// With --print-file the day's text is also written as the print file
// Furlview.PRN, as a PRINT of every report would gather it.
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

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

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

double Milliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

extern "C" char** environ;

// Runs cp FROM TO as its own process and waits for it.
void Copy(const std::string& from, const std::string& to)
{
    const char* args[] = {"cp", from.c_str(), to.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        std::perror("cp");
        std::exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::exit(1);
}

// The day of `days` sample days in baseFolder: its race-data file and the
// schedule list. Returns the size of the day's text.
std::size_t MakeDay(const std::string& base, int days, bool printFile = false);

int RunFigures(const std::string& base, int days, int runs)
{
    std::size_t dayBytes = MakeDay(base, days);
    const std::string dayText = base + "Furlview.TXT";
    const std::string copyA = base + "Copy/A.TXT", copyB = base + "Copy/B.TXT";
    fs::create_directories(base + "Copy");

    std::vector<double> decode, decodeRef, split, splitRef, merge, mergeRef, compose, composeRef;
    std::vector<std::string> names, schedule;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches and is not counted
        bool counted = run > 0;
        auto start = std::chrono::steady_clock::now();
        Copy(base + "Data/Furlview.DAT", copyA);
        double ref = Milliseconds(start);
        start = std::chrono::steady_clock::now();
        fv::DecodeRaceData(base, "0000", [](const std::string&) {});
        double ours = Milliseconds(start);
        if (counted) {
            decode.push_back(ours);
            decodeRef.push_back(ref);
        }

        start = std::chrono::steady_clock::now();
        Copy(dayText, copyA);
        Copy(dayText, copyB);
        ref = Milliseconds(start);
        start = std::chrono::steady_clock::now();
        fv::SplitDayText(base, names, schedule);
        fv::BuildCatalogue(names, "AXEB", "ABCDEFGHIJKLMNOPQRSTUVWXY", true,
                           [&](const std::string& name) { fv::LimitPerformances(base, name, 3); });
        ours = Milliseconds(start);
        if (counted) {
            split.push_back(ours);
            splitRef.push_back(ref);
        }

        start = std::chrono::steady_clock::now();
        Copy(dayText, copyA);
        ref = Milliseconds(start);
        start = std::chrono::steady_clock::now();
        fv::MergeDayText(base, names);
        ours = Milliseconds(start);
        if (counted) {
            merge.push_back(ours);
            mergeRef.push_back(ref);
        }

        // The print file: the day's text, as a PRINT of every report gathers it.
        if (run == 0)
            Copy(dayText, base + "Furlview.PRN");
        start = std::chrono::steady_clock::now();
        Copy(base + "Furlview.PRN", copyA);
        ref = Milliseconds(start);
        start = std::chrono::steady_clock::now();
        fv::ComposePCL(base, "Furlview.PRN", 'G', false, false);
        ours = Milliseconds(start);
        if (counted) {
            compose.push_back(ours);
            composeRef.push_back(ref);
        }
    }
    std::printf("size %.2f\n", dayBytes / 1048576.0);
    std::printf("reports %zu\n", names.size());
    std::printf("decode %.2f %.2f\n", Median(decode), Median(decodeRef));
    std::printf("split+list %.2f %.2f\n", Median(split), Median(splitRef));
    std::printf("merge %.2f %.2f\n", Median(merge), Median(mergeRef));
    std::printf("compose-G %.2f %.2f\n", Median(compose), Median(composeRef));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 20, runs = 5;
    bool figures = false, printFile = false;
    std::string dayFolder;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--figures") == 0)
            figures = true;
        else if (std::strcmp(argv[i], "--print-file") == 0)
            printFile = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--make-day") == 0)
            dayFolder = argv[i + 1];
        else if (i + 1 < argc && std::strcmp(argv[i], "--days") == 0)
            days = std::atoi(argv[i + 1]);
        else if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
    }
    days = std::max(days, 1);
    runs = std::max(runs, 5);
    if (!dayFolder.empty()) {
        if (dayFolder.back() != '/')
            dayFolder += '/';
        std::printf("%.2f\n", MakeDay(dayFolder, days, printFile) / 1048576.0);
        return 0;
    }

    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    fs::path root = fs::temp_directory_path() / ("fv-bench-" + std::to_string(::getpid()));
    std::string base = (root / "base").string() + "/";
    if (figures) {
        int status = RunFigures(base, days, runs);
        std::error_code ec;
        fs::remove_all(root, ec);
        return status;
    }

    std::size_t dayBytes = MakeDay(base, days);
    std::printf("a day of %zu KB from %d sample days\n", dayBytes / 1024, days);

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

namespace {

std::size_t MakeDay(const std::string& base, int days, bool printFile)
{
    fs::create_directories(base + "Data");
    // One large day: the reports of several sample days, renamed so that every
    // report keeps a name of its own, every byte of it split, and the number
    // of reports grows with the day's size.
    const std::string dayText = fv::sampleday::MakeLargeDayText(days);
    fv::sampleday::WriteRaceDataFile(base, dayText, 15338);
    {
        std::ofstream out(base + "SimoDump.LST", std::ios::binary);
        std::string schedule = fv::sampleday::EmbeddedText("Z");
        out.write(schedule.data(), static_cast<std::streamsize>(schedule.size()));
    }
    if (printFile) {
        std::ofstream out(base + "Furlview.PRN", std::ios::binary);
        out.write(dayText.data(), static_cast<std::streamsize>(dayText.size()));
    }
    return dayText.size();
}

}  // namespace
