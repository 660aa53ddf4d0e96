#include "app/startup.hpp"

#include "state/run_state.hpp"
#include "state/settings.hpp"
#include "app/support_files.hpp"
#include "state/folder_tree.hpp"
#include "browser/main_form.hpp"
#include "browser/report_list.hpp"
#include "intake/catalogue.hpp"
#include "intake/performance_limiter.hpp"
#include "intake/race_data.hpp"
#include "intake/report_files.hpp"
#include "platform/core/environment.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/core/launcher.hpp"
#include "platform/core/files.hpp"
#include "platform/core/temporary_files.hpp"
#include "printing/print_modes.hpp"

#include <QCoreApplication>

namespace fv {

std::string MainCaption(const std::string& programPath)
{
    return programPath + std::string(8, ' ') + "Build :  " + kBuildIdentifier;
}

void DirtyUp(RunState& state, TMainForm& form)
{
    // 1. Caption.
    state.ProgramPath = QCoreApplication::applicationFilePath().toStdString();
    form.setWindowTitle(QString::fromStdString(MainCaption(state.ProgramPath)));

    // 2. Folders.
    state.HomeFolder = ProfileFolder() + "/";
    state.BaseFolder = state.HomeFolder + "QuillmarshData/Furlview/";

    // Temporary files that a killed run left behind hold nothing the program
    // reads; they go before anything is read or written.
    DeleteStaleTemporaryFiles(state.BaseFolder);

    // 3. User ID.
    state.UserID = ReadUserId(state.BaseFolder);
    form.SetIdLabel("  " + state.UserID + "  ");

    // 4. Obsolete files.
    DeleteObsoleteFiles(state.HomeFolder);

    // 5. Options.
    std::string optionsPath = state.Path(kOptionsFileName);
    if (FileExists(optionsPath))
        ReadOptions(optionsPath, state.settings);
    else
        WriteOptions(optionsPath, state.settings);

    // 6. Desktop launcher: of the installed program when this one runs
    // installed, else of the program file in the folder tree.
    MakeDesktopShortcut(LauncherTarget(state.ProgramPath, state.Path(kInstalledProgram)), kShortcutCaption);

    // 7. Print state from the settings.
    state.PrintMode = PrintModeOf(state.settings.PrintFlags);
    state.settings.LegalFlag = LegalOf(state.settings.PrintFlags);
    state.settings.DuplexFlag = DuplexOf(state.settings.PrintFlags);
    form.SetPrintButtonEnabled(true);
    form.ShowPrintMode();

    // 8. Help pages and the sample schedule.
    WriteSupportTexts(state.BaseFolder);

    // 9. Decoding the day's race data.
    if (FileExists(state.Path(kRaceDataFile)))
        DecodeRaceData(state.BaseFolder, state.UserID, [&form](const std::string& date) { form.SetRaceDate(date); });

    // 10. Splitting and listing.
    if (FileExists(state.Path(kDayText))) {
        state.DaySplit = false;
        SplitDayText(state.BaseFolder, state.ReportNames, state.ScheduleLines);
        state.DaySplit = true;
        state.settings.RelimitPending = true;
        form.RebuildReportList();
    }

    // 11. Default check marks.
    form.ApplyDefaultChecks();

    // 12. The first report.
    if (form.reportList().itemCount() > 0)
        form.ShowInViewer(form.reportList().itemText(0));
}

void CleanUp(RunState& state, TMainForm& form)
{
    // A split that failed part way holds only some of the reports: rebuilding
    // the day's text from them would lose the rest, so the text stays as it is.
    if (state.DaySplit)
        Guarded(&form, [&] { MergeDayText(state.BaseFolder, state.ReportNames); });
    WriteOptions(state.Path(kOptionsFileName), state.settings);
}

}  // namespace fv
