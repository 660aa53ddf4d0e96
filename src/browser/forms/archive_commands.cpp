/*
 * Runs the two archive commands from the name prompt to the finished work. Both get their name
 * from AskArchiveName and do nothing on an empty one; after that SaveArchive or LoadArchive does
 * the work, and what they throw passes to the caller.
 */
#include "browser/forms/archive_commands.hpp"

#include "browser/archive.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/status_note.hpp"
#include "state/run_state.hpp"

#include <string>

namespace fv {

namespace {

// Asks until the answer is empty (the command ends) or a valid archive name.
std::string AskArchiveName(QWidget* parent, const char* caption, const char* prompt)
{
    // A name that is not valid brings the same prompt up again, without a message.
    for (;;) {
        std::string answer = AskText(parent, caption, prompt);
        if (answer.empty() || ValidArchiveName(answer))
            return answer;
    }
}

}  // namespace

void SaveArchiveCommand(QWidget* parent, const RunState& state, const std::vector<ReportRow>& rows,
                        Progress& progress)
{
    std::string name = AskArchiveName(parent, "Save File", "Save Furlview.TXT as: ");
    if (name.empty())
        return;
    SaveArchive(state.BaseFolder, name, rows, progress);
    // Reached only when SaveArchive returned, so a save that throws leaves no note behind.
    ShowStatusNote(parent, "Saved the checked reports as " + QString::fromStdString(ArchivePath(state.BaseFolder, name)));
}

std::optional<Catalogue> LoadArchiveCommand(QWidget* parent, RunState& state, Progress& progress)
{
    std::string name = AskArchiveName(parent, "Load File", "Load Furlview.TXT from: ");
    if (name.empty())
        return std::nullopt;
    return LoadArchive(state, name, progress);
}

}  // namespace fv
