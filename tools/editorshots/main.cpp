// editor-shots OUTDIR: opens the scratch editor on an A report of the sample
// day in a throw-away profile, marks the second entry of its first odds table
// with "!", and saves the editor (OUTDIR/editor-before.png) and, after OK, the
// main window with the re-priced table (OUTDIR/editor-after.png).
#include "app/windows.hpp"
#include "browser/forms/edit_form.hpp"
#include "browser/forms/main_form.hpp"
#include "browser/odds_rescaler.hpp"
#include "browser/forms/report_list.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/qt_text.hpp"
#include "sampleday/sample_day.hpp"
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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor-shots OUTDIR\n");
        return 2;
    }
    std::string out = argv[1];
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    fs::path profile = fs::temp_directory_path() / ("editor-shots-" + std::to_string(::getpid()));
    fs::path base = profile / "QuillmarshData" / "Furlview";
    for (const char* folder : {"Data", "Exec", "Help", "Archive"})
        fs::create_directories(base / folder);
    ::setenv("USERPROFILE", profile.c_str(), 1);
    ::setenv("HOME", profile.c_str(), 1);
    fv::sampleday::WriteSampleDay(base.string() + "/", {});

    int rc = 1;
    {
        QApplication app(argc, argv);
        fv::RunState state;
        fv::FixedPrinterList none({}, "");
        fv::ProgramWindows windows = fv::MakeWindows(state, none);
        fv::StartRun(state, windows);
        fv::TMainForm& form = *windows.main;
        form.show();
        fv::ReportList& list = form.reportList();
        for (int row = 0; row < list.itemCount(); ++row)
            if (list.itemText(row).rfind("A", 0) == 0) {
                list.selectFromCode(row);
                form.ShowInViewer(list.itemText(row));
                break;
            }

        QTimer::singleShot(0, [&] {
            fv::TEditForm& editor = *windows.edit;
            auto* memo = editor.findChild<QPlainTextEdit*>("EditMemo");
            std::vector<std::string> lines = editor.Lines();
            for (std::size_t k = 0; k + 2 < lines.size(); ++k)
                if (fv::IsOddsHeader(lines[k])) {
                    QTextBlock block = memo->document()->findBlockByNumber(static_cast<int>(k + 2));
                    QTextCursor cursor(block);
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
    fs::remove_all(profile);
    return rc;
}
