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
// bench-furlview --figures --days N [--runs R] [--floors DIR]
//
// Prints, for the day of N sample days, the median of R runs (at least 5) of
// each stage beside the median of its reference, the two run alternately (in
// turn each first):
//   size MB                      the day's text in MB
//   reports N                    its reports
//   decode OURS REF              decoding the race-data file; cp of it
//   split OURS REF               splitting it into report files and listing
//                                them with the E reports limited; the C floor
//                                of making the split's very files on as many
//                                threads (bench-split-floor)
//   merge OURS REF               merging them back; the C floor of reading,
//                                writing and deleting them, deleting on as
//                                many threads as the merge (bench-merge-floor)
//   find OURS REF                finding a name in every listed report without
//                                regard to case; grep -ic over the same files
//   compose-G OURS REF           composing the day's text as a print file in
//                                letter G; cp of that print file
// (milliseconds). cp and grep are timed as whole processes, started and
// waited for; the C floors time their own work, from the start of their main
// to the last close, so their process start is not counted; our stages run
// in this process. The floors are looked for in DIR (the folder of this
// program unless told).
//
// bench-furlview --list-window-files FOLDER --days N
//
// Writes what the start-up reference window shows for that day into FOLDER:
// "names", the listed report names one a line, and "report", the first
// listed report as the program shows it after start-up.
//
#include "bench_day.hpp"
#include "browser/find/report_search.hpp"
#include "intake/catalogue.hpp"
#include "intake/day_intake.hpp"
#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_names.hpp"
#include "intake/report_split.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/core/text_lines.hpp"
#include "printing/pcl_composer.hpp"
#include "sampleday/sample_day.hpp"
#include "state/run_state.hpp"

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

using fv::bench::DayState;
using fv::bench::kFoundName;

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

// Runs a program (looked for on PATH) with its arguments as a process of its
// own and waits for it; its standard output is kept and returned. Any failure
// ends the benchmark: a figure of a failed run would mean nothing.
std::string Run(const std::vector<std::string>& command)
{
    std::vector<char*> args;
    for (const std::string& arg : command)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::perror(args[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // grep -c exits 1 when some file has no hit, which is no failure.
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !(command[0] == "grep" && WEXITSTATUS(status) == 1))) {
        std::fprintf(stderr, "bench-furlview: %s failed\n", command[0].c_str());
        std::exit(1);
    }
    return out;
}

// A whole process timed from its start to its end.
double TimedRun(const std::vector<std::string>& command)
{
    auto start = std::chrono::steady_clock::now();
    Run(command);
    return Milliseconds(start);
}

// A floor program, which prints the milliseconds of its own work first.
double FloorRun(const std::vector<std::string>& command)
{
    return std::strtod(Run(command).c_str(), nullptr);
}

template <class Body>
double Timed(Body&& body)
{
    auto start = std::chrono::steady_clock::now();
    body();
    return Milliseconds(start);
}

// The day of `days` sample days in baseFolder: its race-data file and the
// schedule list. Returns the size of the day's text.
std::size_t MakeDay(const std::string& base, int days, bool printFile = false);

// The names of the listed rows, spacer rows left out.
std::vector<std::string> ListedNames(const fv::Catalogue& listing)
{
    std::vector<std::string> names;
    for (const fv::ReportRow& row : listing.items)
        if (!row.name.empty())
            names.push_back(row.name);
    return names;
}

// One pair of figures: ours and its reference, each run once per round.
struct Pair {
    std::vector<double> ours, ref;
    void Add(bool counted, double oursMs, double refMs)
    {
        if (!counted)
            return;
        ours.push_back(oursMs);
        ref.push_back(refMs);
    }
    void Print(const char* name) const { std::printf("%s %.2f %.2f\n", name, Median(ours), Median(ref)); }
};

// Runs a and b in turn, a first when aFirst; returns their times.
template <class A, class B>
std::pair<double, double> InTurn(bool aFirst, A&& a, B&& b)
{
    double ta = 0, tb = 0;
    if (aFirst) {
        ta = a();
        tb = b();
    } else {
        tb = b();
        ta = a();
    }
    return {ta, tb};
}

int RunFigures(const std::string& base, int days, int runs, const std::string& floors)
{
    std::size_t dayBytes = MakeDay(base, days);
    const std::string copy = base + "Copy/Day.BIN";
    fs::create_directories(base + "Copy");
    const std::string names = base + "Copy/names";    // every report, for the merge floor
    const std::string listedNames = base + "Copy/listed";  // the listed ones, for grep
    const std::string files = base + "Copy/files/";        // the split's own files, for the split floor

    Pair decode, split, merge, find, compose;
    std::size_t reports = 0;
    for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches and is not counted
        const bool counted = run > 0;
        const bool oursFirst = run % 2 == 0;
        auto [d, dr] = InTurn(
            oursFirst, [&] { return Timed([&] { fv::DecodeRaceData(base, "0000", nullptr); }); },
            [&] { return TimedRun({"cp", base + "Data/Furlview.DAT", copy}); });
        decode.Add(counted, d, dr);

        // Ours: split and list, find, merge. The floor: split, grep, merge.
        // Each leaves the base folder as it found it, the report files gone.
        double splitOurs = 0, findOurs = 0, mergeOurs = 0;
        auto ours = [&] {
            fv::RunState state = DayState(base);
            fv::Catalogue listing;
            splitOurs = Timed([&] {
                fv::SplitDay(state);
                listing = fv::ListDay(state);
            });
            const std::vector<std::string> listed = ListedNames(listing);
            findOurs = Timed([&] { fv::FindInReports(base, listed, kFoundName); });
            if (run == 0) {
                // The files the split made, for the split floor to make again.
                fs::create_directories(files);
                for (const std::string& name : state.day.ReportNames)
                    for (const std::string& file : {name, fv::TwinName(name)})
                        fs::copy_file(base + file, files + file, fs::copy_options::overwrite_existing);
            }
            mergeOurs = Timed([&] { fv::MergeDay(state); });
            reports = state.day.ReportNames.size();
            if (run == 0) {
                std::ofstream all(names), list(listedNames);
                for (const std::string& name : state.day.ReportNames)
                    all << name << "\n";
                for (const std::string& name : listed)
                    list << name << "\n";
            }
            return 0.0;
        };
        double splitFloor = 0, grepRef = 0, mergeFloor = 0;
        auto floor = [&] {
            splitFloor = FloorRun({floors + "bench-split-floor", base, files, names});
            std::vector<std::string> grep = {"grep", "-ic", "--", kFoundName};
            for (const std::string& name : fv::ReadAllLines(listedNames))
                grep.push_back(base + name);
            grepRef = TimedRun(grep);
            mergeFloor = FloorRun({floors + "bench-merge-floor", base, names});
            return 0.0;
        };
        if (run == 0)
            ours();  // the names file first
        else
            InTurn(oursFirst, ours, floor);
        split.Add(counted, splitOurs, splitFloor);
        find.Add(counted, findOurs, grepRef);
        merge.Add(counted, mergeOurs, mergeFloor);

        // The print file: the day's text, as a PRINT of every report gathers it.
        if (run == 0)
            Run({"cp", base + "Furlview.TXT", base + "Furlview.PRN"});
        auto [c, cr] = InTurn(
            oursFirst, [&] { return Timed([&] { fv::ComposePCL(base, "Furlview.PRN", 'G', false, false); }); },
            [&] { return TimedRun({"cp", base + "Furlview.PRN", copy}); });
        compose.Add(counted, c, cr);
    }
    std::printf("size %.2f\n", dayBytes / 1048576.0);
    std::printf("reports %zu\n", reports);
    decode.Print("decode");
    split.Print("split");
    merge.Print("merge");
    find.Print("find");
    compose.Print("compose-G");
    return 0;
}

// What the start-up reference shows: the listed names and the first report.
int WriteListWindowFiles(const std::string& folder, int days)
{
    fs::path root = fs::temp_directory_path() / ("fv-bench-list-" + std::to_string(::getpid()));
    const std::string base = (root / "base").string() + "/";
    MakeDay(base, days);
    fv::DecodeRaceData(base, "0000", nullptr);
    fv::RunState state = DayState(base);
    fv::SplitDay(state);
    const std::vector<std::string> listed = ListedNames(fv::ListDay(state));
    fs::create_directories(folder);
    {
        std::ofstream out(folder + "/names");
        for (const std::string& name : listed)
            out << name << "\n";
    }
    if (!listed.empty())
        fs::copy_file(fv::CaselessPath(base, listed.front()), folder + "/report", fs::copy_options::overwrite_existing);
    fv::MergeDayText(base, state.day.ReportNames);
    std::error_code ec;
    fs::remove_all(root, ec);
    return listed.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int days = 20, runs = 5;
    bool figures = false, printFile = false;
    std::string dayFolder, listFolder;
    std::string floors = fs::path(argv[0]).parent_path().string();
    floors = floors.empty() ? std::string() : floors + "/";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--figures") == 0)
            figures = true;
        else if (std::strcmp(argv[i], "--print-file") == 0)
            printFile = true;
        else if (i + 1 < argc && std::strcmp(argv[i], "--make-day") == 0)
            dayFolder = argv[i + 1];
        else if (i + 1 < argc && std::strcmp(argv[i], "--list-window-files") == 0)
            listFolder = argv[i + 1];
        else if (i + 1 < argc && std::strcmp(argv[i], "--floors") == 0)
            floors = std::string(argv[i + 1]) + "/";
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
    if (!listFolder.empty())
        return WriteListWindowFiles(listFolder, days);

    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    fs::path root = fs::temp_directory_path() / ("fv-bench-" + std::to_string(::getpid()));
    std::string base = (root / "base").string() + "/";
    if (figures) {
        int status = RunFigures(base, days, runs, floors);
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
