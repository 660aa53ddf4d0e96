// bench-find [--text TEXT] [--runs N]
//
// Builds a day of at least 16 MB from sample days (as bench-furlview does:
// the reports of several days, renamed so that each keeps a name of its own,
// here each with its race lines twice), splits it into report files, then
// times the search of every report for a text ("Golden Rebel" unless told)
// the way "Find in all reports" does it, N times (5 unless told). Prints one
// line, the median in milliseconds:
//   find-all-16MB <ms>
// and what was searched and found on standard error.
#include "browser/find/report_search.hpp"
#include "intake/race_data.hpp"
#include "intake/report_split.hpp"
#include "platform/core/files.hpp"
#include "sampleday/sample_day.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    std::string needle = "Golden Rebel";
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--text") == 0)
            needle = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[++i]));
    }

    fs::path root = fs::temp_directory_path() / ("fv-bench-find-" + std::to_string(::getpid()));
    std::string base = (root / "base").string() + "/";
    fs::create_directories(base + "Data");

    // The report files of a day are at most 1024, so every report carries
    // its race lines twice to make a day of 16 MB.
    constexpr std::size_t kDayBytes = 16u << 20;
    std::string dayText;
    for (int d = 0; dayText.size() < kDayBytes && d < 100; ++d) {
        std::string text = fv::sampleday::MakeDayText({static_cast<unsigned>(d + 1), 15338});
        if (!text.empty() && text.back() == 0x1A)
            text.pop_back();
        std::size_t first = text.find("\x0C@");
        dayText += text.substr(0, first);
        for (std::size_t at = first; at != std::string::npos;) {
            std::size_t next = text.find("\x0C@", at + 2);
            std::string report = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
            // Names look like "E1-Aqu.RPT": the day's number replaces "PT".
            report[10] = static_cast<char>('0' + d / 10 % 10);
            report[11] = static_cast<char>('0' + d % 10);
            std::size_t body = report.find('\n') + 1;
            dayText += report;
            dayText.append(report, body);
            at = next;
        }
    }
    fv::sampleday::WriteRaceDataFile(base, dayText, 15338);
    {
        std::ofstream out(base + "SimoDump.LST", std::ios::binary);
        std::string list = fv::sampleday::EmbeddedText("Z");
        out.write(list.data(), static_cast<std::streamsize>(list.size()));
    }
    std::string().swap(dayText);

    fv::DecodeRaceData(base, "0000", [](const std::string&) {});
    std::vector<std::string> names, schedule;
    fv::SplitDayText(base, names, schedule);
    std::uintmax_t reportBytes = 0;
    for (const std::string& name : names)
        reportBytes += fs::file_size(fv::CaselessPath(base, name));

    std::vector<double> times;
    fv::DayHits hits;
    for (int r = 0; r < runs; ++r) {
        auto start = std::chrono::steady_clock::now();
        hits = fv::FindInReports(base, names, needle);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("find-all-16MB %.1f\n", times[times.size() / 2]);
    std::fprintf(stderr, "\"%s\" in %zu reports of %.1f MB: %zu hits on %zu lines in %zu reports (%d runs, %.1f to %.1f ms)\n",
                 needle.c_str(), names.size(), reportBytes / 1048576.0, hits.hitCount, hits.lineCount,
                 hits.reports.size(), runs, times.front(), times.back());

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
