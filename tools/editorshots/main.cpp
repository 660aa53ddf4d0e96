// editor-shots OUTDIR: opens the scratch editor on an A report of the sample
// day in a throw-away profile, marks the second entry of its first odds table
// with "!", and saves the editor (OUTDIR/editor-before.png) and, after OK, the
// main window with the re-priced table (OUTDIR/editor-after.png).
#include "app/windows.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "browser/window/forms/main_form.hpp"
#include "browser/editor/odds_rescaler.hpp"
#include "browser/list/forms/report_list.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/qt_text.hpp"
#include "sampleday/sample_profile.hpp"
#include "screenshots/sample_windows.hpp"
#include "state/run_state.hpp"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// Takes two pictures of one edit without a user: it makes a temporary profile, shows an A report,
// scripts the editor through a queued callback, then grabs the main window once the edit action
// has returned. The exit status is 2 for a wrong argument count, and otherwise follows the saving
// of the second picture alone.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor-shots OUTDIR\n");
        return 2;
    }
    std::string out = argv[1];
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path profile = fv::sampleday::MakeSampleProfile("editor-shots");

    int rc = 1;
    {
        QApplication app(argc, argv);
        fv::SampleWindows sample;
        fv::ProgramWindows& windows = sample.windows;
        fv::TMainForm& form = sample.form();
        sample.ShowFirst('A');

        // Queued before the trigger below because main starts no event loop itself; the callback
        // can only run in one that turns while the action is handled.
        QTimer::singleShot(0, [&] {
            fv::TEditForm& editor = *windows.edit;
            auto* memo = editor.findChild<QPlainTextEdit*>("EditMemo");
            std::vector<std::string> lines = editor.Lines();
            // Adding to k keeps the test right for texts under two lines, where size() - 2 would
            // wrap around. A header at index 10 marks block 12, as both count from 0.
            for (std::size_t k = 0; k + 2 < lines.size(); ++k)
                if (fv::IsOddsHeader(lines[k])) {
                    QTextBlock block = memo->document()->findBlockByNumber(static_cast<int>(k + 2));
                    QTextCursor cursor(block);
                    // Selecting the first character makes insertText replace it, so the columns
                    // after it don't shift.
                    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
                    cursor.insertText("!");
                    memo->setTextCursor(cursor);
                    break;
                }
            editor.grab().save(QString::fromStdString(out + "/editor-before.png"));
            editor.findChild<QPushButton*>("EditOK")->click();
        });
        form.findChild<QAction*>("MenuEdit")->trigger();
        rc = form.grab().save(QString::fromStdString(out + "/editor-after.png")) ? 0 : 1;
        form.close();
    }
    // Comes after the inner block so that the windows and the application are destroyed before
    // their profile folder goes.
    fs::remove_all(profile);
    return rc;
}
