// The main window's Archive menu and the scratch editor command.
#include "browser/forms/main_form.hpp"

#include "browser/archive.hpp"
#include "browser/forms/edit_form.hpp"
#include "browser/odds_rescaler.hpp"
#include "browser/forms/report_list.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/widgets/dialogs.hpp"

#include <stdexcept>

namespace fv {

namespace {

// Asks until the answer is empty (the command ends) or a valid archive name.
std::string AskArchiveName(QWidget* parent, const char* caption, const char* prompt)
{
    for (;;) {
        std::string answer = AskText(parent, caption, prompt);
        if (answer.empty() || ValidArchiveName(answer))
            return answer;
    }
}

}  // namespace

// Saves the rows as the list holds them now; an empty answer ends the command with nothing
// written.
void TMainForm::SaveButtonClick()
{
    std::string name = AskArchiveName(this, "Save File", "Save Furlview.TXT as: ");
    if (name.empty())
        return;
    SaveArchive(state_.BaseFolder, name, ReportListBox->Items());
}

void TMainForm::LoadButtonClick()
{
    std::string name = AskArchiveName(this, "Load File", "Load Furlview.TXT from: ");
    if (name.empty())
        return;
    // Without a catalogue the command stops here, so the list and the viewer keep the day they
    // had.
    std::optional<Catalogue> listed = LoadArchive(state_, name);
    if (!listed)
        return;
    FillReportList(*listed);
    // Comes after the fill, which sets the rows' marks and would otherwise replace these checks.
    ApplyDefaultChecks();
    // An empty list has no row 0 to show.
    if (ReportListBox->itemCount() > 0)
        ShowInViewer(ReportListBox->itemText(0));
}

void TMainForm::MenuEditClick()
{
    int row = ReportListBox->selectedRow();
    std::string name = row < 0 ? std::string() : ReportListBox->itemText(row);
    // A negative row and a blank row text both end here, before a path is built from an empty
    // name.
    if (name.empty())
        throw std::runtime_error("No report is selected: choose a report in the list to edit it.");
    std::string path = state_.Path(name);
    if (!dialogs_.edit)
        return;
    TEditForm& editor = *dialogs_.edit;
    editor.LoadFile(path);
    if (editor.exec() != QDialog::Accepted)
        return;

    // The edited lines take the report's place at Commit, so a failure while writing leaves the
    // old report.
    LineWriter out(path, OutFile::Replace::Atomically);
    for (const std::string& line : editor.Lines())
        out.WriteLine(line);
    out.Commit();
    // Works from the folder and name, so the file must be committed first; the viewer loads
    // afterwards to show the rescaled text.
    RescaleOdds(state_.BaseFolder, name);

    LoadViewer(path);
    ReportListBox->setFocus();
}

}  // namespace fv
