// Links the Qt-free libraries alone: this program builds only while the
// intake, printing, schedule and archive code need nothing of Qt. Run with a
// base folder, it composes that folder's print file in every PCL layout.
#include "intake/day_intake.hpp"
#include "intake/report_merge.hpp"
#include "intake/report_split.hpp"
#include "printing/pcl_composer.hpp"
#include "schedule/schedule_fit.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: fv-core-check BASEFOLDER/\n");
        return 0;
    }
    try {
        fv::RunState state;
        state.BaseFolder = argv[1];
        fv::SplitDayText(state.BaseFolder, state.day.ReportNames, state.day.ScheduleLines);
        fv::Catalogue listed = fv::ListDay(state);
        fv::MergeDayText(state.BaseFolder, state.day.ReportNames);
        for (char letter : {'G', 'H', 'J'})
            fv::ComposePCL(state.BaseFolder, fv::kDayText, letter, false, false);
        fv::ScheduleFit fit = fv::FitSchedulePage(32, 64, static_cast<std::uint16_t>(state.day.ScheduleLines.size() + 1));
        std::printf("%zu reports, %zu listed, %u schedule lines a page\n", state.day.ReportNames.size(),
                    listed.items.size(), static_cast<unsigned>(fit.linesPerPage));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
