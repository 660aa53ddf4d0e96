/*
 * Joins the window's save and load commands to the archive functions. Each click starts a job, and
 * inside it the name is asked for, then SaveArchive or LoadArchive works with that job's Progress.
 * A loaded day's listing goes back to the window through the showDay callback; an empty answer
 * ends either path before a file is touched.
 */
#include "browser/archive/forms/archive_controller.hpp"

#include "browser/archive/archive.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/status_note.hpp"
#include "state/run_state.hpp"

#include <string>

namespace fv {

namespace {

// Asks until the answer is empty (the command ends) or a valid archive name;
// a name that is not one is told what is wrong with it before the prompt
// comes back.
std::string AskArchiveName(QWidget* parent, const char* caption, const char* prompt)
{
    for (;;) {
        std::string answer = AskText(parent, caption, prompt);
        // An empty answer is given no fault, so it leaves the loop, and each caller must test for
        // it before building a path. "a.b.c" has two full stops, so its fault is shown and the
        // loop goes round.
        const std::string fault = answer.empty() ? std::string() : ArchiveNameFault(answer);
        if (fault.empty())
            return answer;
        ShowMessage(parent, "\"" + Cp437ToQString(answer).toStdString() + "\" cannot be an archive name: " + fault +
                                "\nType another name: at most 12 characters, with at most one full stop and at "
                                "most three characters after it.");
    }
}

}  // namespace

ArchiveController::ArchiveController(RunState& state, ListedRows rows, std::function<void(const Catalogue&)> showDay,
                                     QWidget& window, WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), rows_(std::move(rows)), showDay_(std::move(showDay)),
      save_(Command("FileMenuSave", "&Save", DuringJobs::Wait, [this] { SaveButtonClick(); })),
      load_(Command("FileMenuLoad", "&Load", DuringJobs::Wait, [this] { LoadButtonClick(); }))
{
}

void ArchiveController::SaveButtonClick()
{
    // The rows are fetched when the job runs, so the save takes the list as it stands then.
    RunJob([this](Progress& progress) { AskAndSave(rows_(), progress); });
}

void ArchiveController::LoadButtonClick()
{
    RunJob([this](Progress& progress) {
        // An empty answer and a name with no archive both give nothing, and showDay_ is then not
        // called.
        if (std::optional<Catalogue> listed = AskAndLoad(progress))
            showDay_(*listed);
    });
}

void ArchiveController::AskAndSave(const std::vector<ReportRow>& rows, Progress& progress)
{
    std::string name = AskArchiveName(&window(), "Save File", "Save Furlview.TXT as: ");
    if (name.empty())
        return;
    SaveArchive(state_.BaseFolder, name, rows, progress);
    ShowStatusNote(&window(),
                   "Saved the checked reports as " + QString::fromStdString(ArchivePath(state_.BaseFolder, name)));
}

std::optional<Catalogue> ArchiveController::AskAndLoad(Progress& progress)
{
    std::string name = AskArchiveName(&window(), "Load File", "Load Furlview.TXT from: ");
    if (name.empty())
        return std::nullopt;
    return LoadArchive(state_, name, progress);
}

}  // namespace fv
