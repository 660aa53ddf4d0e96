// bench-stage STAGE BASEFOLDER
//
// Runs one stage of the program on the day in BASEFOLDER as a process of its
// own and ends, so that it can be timed from outside beside a reference that
// is a whole process too (cp, grep). It links the program's own intake,
// printing and find code only, as the program's core is built: no window
// toolkit is loaded. The stages:
//   decode     the race-data file Data/Furlview.DAT into the day's text
//   split      the day's text into report files, listed with the E reports
//              cut to three performance lines (every kind and group); the
//              listed names go to BASEFOLDER/Listed.LST, one a line, and the
//              files stay
//   merge      the report files of the names in BASEFOLDER/Names.LST back into
//              the day's text, then deleted
//   compose-G  the print file Furlview.PRN as PCL in letter G
//   find       "Golden Rebel" in every report of Listed.LST, without regard
//              to case
//
// bench-stage open-day|decode-split-merge BASEFOLDER DAYFILE
//
// On a day split by the split stage (its report files and Names.LST):
//   open-day            Open Day File of the race-data file DAYFILE, as the
//                       window runs it once the user said yes: read and
//                       checked, the day on view kept in the Archive folder,
//                       the new day put in place, split and listed
//   decode-split-merge  the same work as the stages alone: DAYFILE copied in
//                       as the race-data file, the day on view merged back
//                       (its report files deleted), the new day decoded,
//                       split and listed
// A failure prints its message and ends with status 1.
#include "bench_day.hpp"
#include "browser/day/day_file.hpp"
#include "browser/find/report_search.hpp"
#include "intake/catalogue.hpp"
#include "intake/day_intake.hpp"
#include "intake/race_data.hpp"
#include "intake/report_merge.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "printing/pcl_composer.hpp"
#include "state/run_state.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

namespace {

using fv::bench::DayState;
using fv::bench::kFoundName;

void WriteNames(const std::string& path, const std::vector<std::string>& names)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string& name : names)
        out << name << "\n";
}

// The day the split stage left, as the window holds it.
fv::RunState SplitState(const std::string& base)
{
    fv::RunState state = DayState(base);
    state.UserID = "0000";
    state.day.ReportNames = fv::ReadAllLines(base + "Names.LST");
    state.day.Split = true;
    return state;
}

void SplitAndList(fv::RunState& state)
{
    fv::SplitDay(state);
    const fv::Catalogue listing = fv::ListDay(state);
    std::vector<std::string> listed;
    for (const fv::ReportRow& row : listing.items)
        if (!row.name.empty())
            listed.push_back(row.name);
    WriteNames(state.BaseFolder + "Listed.LST", listed);
    WriteNames(state.BaseFolder + "Names.LST", state.day.ReportNames);
}

int RunDayFile(const std::string& stage, const std::string& base, const std::string& dayFile)
{
    fv::RunState state = SplitState(base);
    if (stage == "open-day") {
        fv::OpenDay(state, fv::ReadDayFile(dayFile, state.UserID));
    } else if (stage == "decode-split-merge") {
        {
            fv::InFile in(dayFile);
            fv::OutFile out(base + "Data/Furlview.DAT", fv::OutFile::Replace::Atomically);
            std::vector<char> buffer(1 << 20);
            while (std::size_t n = in.Read(buffer.data(), buffer.size()))
                out.Write(buffer.data(), n);
            out.Commit();
        }
        fv::MergeDay(state);
        fv::DecodeRaceData(base, state.UserID, nullptr);
        SplitAndList(state);
    } else {
        std::fprintf(stderr, "bench-stage: no stage %s\n", stage.c_str());
        return 2;
    }
    return 0;
}

int RunStage(const std::string& stage, const std::string& base)
{
    if (stage == "decode") {
        fv::DecodeRaceData(base, "0000", nullptr);
    } else if (stage == "split") {
        fv::RunState state = DayState(base);
        SplitAndList(state);
    } else if (stage == "merge") {
        fv::MergeDayText(base, fv::ReadAllLines(base + "Names.LST"));
    } else if (stage == "compose-G") {
        fv::ComposePCL(base, "Furlview.PRN", 'G', false, false);
    } else if (stage == "find") {
        fv::FindInReports(base, fv::ReadAllLines(base + "Listed.LST"), kFoundName);
    } else {
        std::fprintf(stderr, "bench-stage: no stage %s\n", stage.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench-stage decode|split|merge|compose-G|find BASEFOLDER\n"
                             "       bench-stage open-day|decode-split-merge BASEFOLDER DAYFILE\n");
        return 2;
    }
    std::string base = argv[2];
    if (base.empty() || base.back() != '/')
        base += '/';
    try {
        return argc == 4 ? RunDayFile(argv[1], base, argv[3]) : RunStage(argv[1], base);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-stage: %s\n", e.what());
        return 1;
    }
}
