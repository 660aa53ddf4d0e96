#include "app/startup.hpp"

#include "app/support_files.hpp"
#include "intake/day_intake.hpp"
#include "platform/core/files.hpp"
#include "platform/core/launcher.hpp"
#include "platform/core/temporary_files.hpp"
#include "platform/widgets/event_guard.hpp"
#include "printing/print_job.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"
#include "state/settings.hpp"
#include "state/user_id.hpp"

#include <QCoreApplication>

namespace fv {

Catalogue DirtyUp(RunState& state, Progress& progress, FilesMade made)
{
    // 1. Caption.
    state.ProgramPath = QCoreApplication::applicationFilePath().toStdString();

    // 2. Folders.
    const ProgramFolders folders = FoldersOfProfile();
    state.HomeFolder = folders.home;
    state.BaseFolder = folders.base;
    // The program is its own per-user installation: what is missing of the
    // folder tree is made here (the whole tree at the first start). The
    // program entry may have made it already, to lock it: then it said so.
    if (MakeFolderTree(state.HomeFolder, state.BaseFolder).baseFolder)
        state.FirstStart = true;
    state.TreeInPlace = true;

    // Temporary files that a killed run left behind hold nothing the program
    // reads; they go before anything is read or written.
    DeleteStaleTemporaryFiles(state.BaseFolder);
    DeleteLeftWorkFiles(state.BaseFolder);

    // 3. User ID.
    MakeUserIdSetting(state.BaseFolder);
    state.UserID = ReadUserId(state.BaseFolder);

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
    state.Print = state.settings.Print;

    // 8. Help pages and the sample schedule.
    WriteSupportTexts(state.BaseFolder);

    // 9, 10. The day: decoded, split and listed.
    return TakeInDay(state, progress, made);
}

void MergeDayBack(RunState& state)
{
    // The report files still being made are waited for first. A split that
    // failed part way holds only some of the reports: rebuilding the day's
    // text from them would lose the rest, so the text stays as it is.
    AwaitReportFiles(state, nullptr, NoProgress());
    if (state.day.Split || state.day.Uncut)
        MergeDay(state);
}

void CleanUp(RunState& state, QWidget* parent)
{
    Guarded(parent, [&] { MergeDayBack(state); });
    // A start that could not make the folder tree has said why; without its
    // Exec folder the options have nowhere to go, and the close would only
    // say so a second time.
    if (!state.TreeInPlace && !FolderExists(state.Path(std::string(kExecFolder))))
        return;
    WriteOptions(state.Path(kOptionsFileName), state.settings);
}

}  // namespace fv
