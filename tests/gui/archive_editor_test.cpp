// The Archive menu and the scratch editor, driven from the main window's menus.
#include "browser/editor/forms/edit_form.hpp"
#include "browser/editor/odds_rescaler.hpp"
#include "intake/report_names.hpp"
#include "platform/widgets/qt_text.hpp"
#include "platform/widgets/status_note.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace fv {
namespace {

// Drives archive saving and loading and the scratch editor through the main window's menus, then
// compares disk bytes, list rows, marks, viewer text and messages with the expected state. Answers
// to name questions are queued with SetNextTextAnswer before the Trigger that asks for them, and
// are used in order. Editor tests go through Edit, which queues its action before the menu command
// runs. Tests that expect no change take their snapshots first, since a command may rewrite the
// list, the viewer and the files together.
std::string CrLf(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& l : lines)
        bytes += l + "\r\n";
    return bytes;
}

class ArchiveAndEditor : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        // A fatal failure here keeps the test body from running, so the row lookups below start
        // from a filled list.
        ASSERT_GT(list().itemCount(), 30);
    }

    std::string File(const std::string& name) { return ReadBytes(state().Path(name)); }
    // Two results compare equal only if the number of rows matches as well as each mark.
    std::map<int, bool> Marks()
    {
        std::map<int, bool> marks;
        for (int row = 0; row < list().itemCount(); ++row)
            marks[row] = list().isChecked(row);
        return marks;
    }

    // The same form serves each opening and outlives its closing, so a test can still read
    // result() after Edit returns.
    TEditForm* editor() { return program->windows.edit; }
    QPlainTextEdit* memo() { return editor()->findChild<QPlainTextEdit*>("EditMemo"); }
    // Runs the scratch editor on the selected row; `act` runs once the editor
    // is open (and the editor is closed afterwards if `act` left it open).
    // Returns whether it opened.
    bool Edit(const std::function<void()>& act)
    {
        // Shared with the timer's callback, so the flag stays valid even if the callback were to
        // run after this method has returned.
        auto opened = std::make_shared<bool>(false);
        QPointer<TEditForm> dialog = editor();
        // Must be queued before Trigger: when the command waits in the dialog's own event loop,
        // that loop is what runs this callback. The QPointer turns null if the form is destroyed
        // in the meantime.
        QTimer::singleShot(0, [dialog, opened, act] {
            if (!dialog || !dialog->isVisible())
                return;
            *opened = true;
            act();
            // An act that leaves the dialog open, for instance because OK was refused, would
            // otherwise keep the menu command from returning.
            if (dialog->isVisible())
                dialog->reject();
        });
        Trigger("MenuEdit");
        // If the editor was refused, the callback is still pending. Running it now finds no
        // visible dialog and leaves the flag false; left queued, it could fire during a later Edit
        // and run the wrong act.
        QCoreApplication::processEvents();
        return *opened;
    }
};

TEST_F(ArchiveAndEditor, SaveAsksAgainUntilTheNameIsValidAndWritesTheCheckedReports)
{
    QTest::mouseClick(program->form->findChild<QPushButton*>("clearALL"), Qt::LeftButton);
    int first = RowOfKind('E'), spacer = FirstSpacer(), x = RowOfKind('X'), a = RowOfKind('A', 3);
    std::string gone = list().itemText(RowOfKind('A', 1));
    // This report stays listed and gets checked below, but its file is gone. The expected archive
    // leaves it out, as it does the spacer.
    std::remove(state().Path(gone).c_str());
    for (int row : {first, spacer, x, a, RowOfKind('A', 1)})
        list().setChecked(row, true);
    // Three answers for one save: the first two are refused and asked again, the third is taken.
    // NOVEMBER.2015 has 8 + 1 + 4 = 13 characters and also four after the stop, yet only the
    // length is reported.
    SetNextTextAnswer("NOV 26");
    SetNextTextAnswer("NOVEMBER.2015");
    SetNextTextAnswer("NOV26.ARC");
    Trigger("FileMenuSave");
    std::vector<int> order{first, x, a};
    // The archive holds the reports in list order, whichever of the three kinds comes first,
    // joined with nothing between them.
    std::sort(order.begin(), order.end());
    std::string expected;
    for (int row : order)
        expected += File(list().itemText(row));
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Archive/NOV26.ARC"), expected);
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/Archive/NOV 26"));
    // Each name that is not one was told what is wrong with it.
    const std::string another = "\nType another name: at most 12 characters, with at most one full stop and at "
                                "most three characters after it.";
    EXPECT_EQ(program->messages.texts,
              (std::vector<std::string>{"\"NOV 26\" cannot be an archive name: it holds a blank." + another,
                                        "\"NOVEMBER.2015\" cannot be an archive name: it has more than 12 "
                                        "characters." + another}));
    // A note, not a question, says where the reports went.
    EXPECT_EQ(StatusNoteText(program->form).toStdString(),
              "Saved the checked reports as " + profile.Base("Archive/NOV26.ARC"));

    // Cancelled: nothing written.
    SetNextTextAnswer(std::nullopt);
    // The archive of the first save is still there, so the comparison shows that a cancelled save
    // leaves it untouched.
    Trigger("FileMenuSave");
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Archive/NOV26.ARC"), expected);
}

TEST_F(ArchiveAndEditor, LoadTakesTheArchiveBackWithDefaultMarksAndTheFirstReportOnView)
{
    QTest::mouseClick(program->form->findChild<QPushButton*>("clearALL"), Qt::LeftButton);
    std::vector<std::string> archived;
    // An X report is listed beside the A report of its track.
    std::string a = list().itemText(RowOfKind('A', 2));
    int x = -1;
    for (int row = 0; row < list().itemCount(); ++row)
        if (list().itemText(row) == "X" + a.substr(1))
            x = row;
    ASSERT_GE(x, 0);
    for (int row : {RowOfKind('E', 2), RowOfKind('A', 2), x}) {
        list().setChecked(row, true);
        archived.push_back(list().itemText(row));
    }
    // A report left out of the archive; its file must be gone from the folder after the load.
    std::string old = list().itemText(RowOfKind('A', 0));
    SetNextTextAnswer("SUB");
    Trigger("FileMenuSave");

    // Marks, selection and view of before the load do not carry over.
    QTest::mouseClick(program->form->findChild<QPushButton*>("checkALL"), Qt::LeftButton);
    Trigger("AReport");
    // The first answer is refused for its colon. The second, in lower case, must find the archive
    // saved as SUB.
    SetNextTextAnswer("A:SUB");
    SetNextTextAnswer("sub");
    Trigger("FileMenuLoad");

    std::vector<std::string> listed;
    // Spacer rows have empty text and belong to no report. Both lists are then sorted, so this
    // checks which reports are listed, not their order.
    for (const std::string& item : program->Items())
        if (!item.empty())
            listed.push_back(item);
    std::sort(listed.begin(), listed.end());
    std::sort(archived.begin(), archived.end());
    EXPECT_EQ(listed, archived);
    for (int row = 0; row < list().itemCount(); ++row) {
        std::string text = list().itemText(row);
        // Default marks: each report is checked except the X reports, and spacers are not.
        // Everything was checked before the load, so a mark carried over would show on the X row.
        EXPECT_EQ(list().isChecked(row), !text.empty() && text[0] != 'X') << row << " " << text;
    }
    std::string first = list().itemText(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(state().CurrentViewFile, state().Path(first));
    EXPECT_EQ(Viewer(), ReadLinesJoined(state().Path(first)));
    EXPECT_EQ(list().selectedRow(), 0);
    EXPECT_EQ(ReadBytes(state().Path(kDayText)), profile.Read("QuillmarshData/Furlview/Archive/SUB"));
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + old));
    ASSERT_EQ(program->messages.texts.size(), 1u);
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(program->messages.texts[0].rfind("\"A:SUB\" cannot be an archive name: it holds the character : ", 0),
              0u)
        << program->messages.texts[0];
}

// An archive saved with nothing checked holds no report: its load leaves
// nothing of the day before on view, and no current view to print.
TEST_F(ArchiveAndEditor, LoadOfAnEmptyArchiveLeavesNoReportOnView)
{
    program->form->findChild<QPushButton*>("clearALL")->click();
    SetNextTextAnswer("EMPTY");
    Trigger("FileMenuSave");
    SetNextTextAnswer("EMPTY");
    Trigger("FileMenuLoad");
    EXPECT_EQ(list().itemCount(), 0);
    EXPECT_EQ(state().CurrentViewFile, "");
    EXPECT_EQ(Viewer().find("Race"), std::string::npos) << "a report of the day before is on view";
}

TEST_F(ArchiveAndEditor, LoadOfANameThatIsNotThereChangesNothing)
{
    // A checked X row differs from the default marks, so a load that reset the list would be
    // noticed.
    list().setChecked(RowOfKind('X'), true);
    list().selectFromCode(RowOfKind('A', 2));
    std::vector<std::string> items = program->Items();
    std::map<int, bool> marks = Marks();
    std::string view = Viewer(), current = state().CurrentViewFile, day = File(kDayText);
    SetNextTextAnswer("NONE.ARC");
    Trigger("FileMenuLoad");
    EXPECT_EQ(program->Items(), items);
    EXPECT_EQ(Marks(), marks);
    EXPECT_EQ(list().selectedRow(), RowOfKind('A', 2));
    EXPECT_EQ(Viewer(), view);
    EXPECT_EQ(state().CurrentViewFile, current);
    EXPECT_EQ(File(kDayText), day);
    EXPECT_TRUE(program->messages.texts.empty());
}

TEST_F(ArchiveAndEditor, EditorClosedByItsCloseBoxChangesNothing)
{
    int row = RowOfKind('A', 1);
    list().selectFromCode(row);
    std::string name = list().itemText(row), before = File(name), view = Viewer();
    EXPECT_TRUE(Edit([this] {
        memo()->setPlainText("scribbled over!");
        // Takes the window's close path rather than calling reject(); the result must still be
        // Rejected, and the scratch file must be gone.
        editor()->close();
    }));
    EXPECT_EQ(editor()->result(), QDialog::Rejected);
    EXPECT_EQ(File(name), before);
    EXPECT_EQ(Viewer(), view);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(state().Path(kScratchFile))));
}

TEST_F(ArchiveAndEditor, OkStrikesTheMarkedRowAndShowsTheRewrittenReportEvenAfterAHelpPage)
{
    int row = RowOfKind('A', 1);
    list().selectFromCode(row);
    std::string name = list().itemText(row), twin = File(TwinName(name));
    // Puts a help page on view while the list keeps its selected report. The editor must work on
    // the selection, and the current view file must stay the help page even though the viewer then
    // shows the report.
    Trigger("AReport");
    std::string help = state().CurrentViewFile;
    ASSERT_EQ(help, state().Path(kHelpPageA));

    std::vector<std::string> lines = ReadAllLines(state().Path(name));
    std::size_t header = 0;
    while (header < lines.size() && !IsOddsHeader(lines[header]))
        ++header;
    ASSERT_LT(header + 2, lines.size());
    ASSERT_TRUE(IsOddsEntryRow(lines[header + 2]));
    std::vector<std::string> edited = lines;
    // An exclamation mark in the first column marks the row to be struck. The rescaled text has
    // one line fewer, and the neighbouring row gets new odds.
    edited[header + 2][0] = '!';
    std::string text;
    for (const std::string& l : edited)
        text += l + "\n";
    // The last line feed would become an extra empty line in the editor.
    text.pop_back();

    EXPECT_TRUE(Edit([this, text] {
        memo()->setPlainText(Cp437ToQString(text));
        QTest::mouseClick(editor()->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
    }));
    // The expected text comes from the rescaler itself, so the next two checks make sure that it
    // really struck a row and changed a price.
    std::vector<std::string> rewritten = RescaleOddsLines(edited);
    EXPECT_EQ(rewritten.size(), lines.size() - 1);
    EXPECT_NE(rewritten[header + 1], lines[header + 1]);  // re-priced
    EXPECT_EQ(File(name), CrLf(rewritten));
    EXPECT_EQ(Viewer(), ReadLinesJoined(state().Path(name)));
    EXPECT_EQ(state().CurrentViewFile, help);
    EXPECT_EQ(File(TwinName(name)), twin);
    EXPECT_EQ(list().selectedRow(), row);
    EXPECT_EQ(program->form->focusWidget(), &list());
    EXPECT_TRUE(program->messages.texts.empty());
}

TEST_F(ArchiveAndEditor, EditorGivesEveryByteBack)
{
    int row = RowOfKind('E', 1);
    ASSERT_GE(row, 0);
    list().selectFromCode(row);
    std::string name = list().itemText(row);
    std::string all;
    // Gathers 252 byte values: 1 to 255 without line feed, carriage return and the end mark 1A,
    // which would break up the line. Zero follows in a line of its own.
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != 0x1A)
            all.push_back(static_cast<char>(b));
    // The explicit length of 10 keeps the text after the zero byte. The end mark's literal is
    // split because the letters a and f of "after" would be read as more hex digits.
    std::string bytes = CrLf({"\x0C@" + name, all, std::string("nul \0 here", 10), "\xFF\xFF"}) +
                        "\x1A" "after the end mark\r\nand more\xFF\r\n";
    profile.Write("QuillmarshData/Furlview/" + name, bytes);
    EXPECT_TRUE(Edit([this] { QTest::mouseClick(editor()->findChild<QPushButton*>("EditOK"), Qt::LeftButton); }));
    EXPECT_EQ(File(name), bytes);
}

TEST_F(ArchiveAndEditor, AnArrowTypedInIsRefusedAndTheDayKeepsEveryByteAtTheClose)
{
    int row = RowOfKind('A', 1);
    list().selectFromCode(row);
    std::string name = list().itemText(row), before = File(name);
    bool stayedOpen = false;
    EXPECT_TRUE(Edit([this, &stayedOpen] {
        QTextCursor cursor = memo()->textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::Down);
        memo()->setTextCursor(cursor);
        // Code page 437 shows byte 1A as this arrow, so storing the typed character would put an
        // end mark inside the report.
        memo()->insertPlainText(QString(QChar(0x2192)) + "x");
        QTest::mouseClick(editor()->findChild<QPushButton*>("EditOK"), Qt::LeftButton);
        // Must be read inside the act, because Edit closes a dialog that is still open afterwards.
        stayedOpen = editor()->isVisible();
    }));
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_NE(program->messages.texts[0].find("byte 1A"), std::string::npos);
    EXPECT_EQ(File(name), before);

    // The close puts the report back into the day's text whole.
    program->form->close();
    program->form = nullptr;
    EXPECT_NE(File(kDayText).find(before), std::string::npos);
}

TEST_F(ArchiveAndEditor, AReportPastTheEditorsLimitsIsRefusedBeforeItOpens)
{
    int row = RowOfKind('A', 1);
    list().selectFromCode(row);
    std::string name = list().itemText(row);
    // One case breaks the line limit by a single character, the other the total size. With a limit
    // of 1000 bytes the second would have 1000 / 64 + 1 = 16 lines, and 16 * 64 = 1024 is over
    // even before the line ends.
    const std::string cases[] = {
        CrLf({"\x0C@" + name, std::string(kMaxEditLineChars + 1, 'L')}),
        CrLf(std::vector<std::string>(kMaxEditBytes / 64 + 1, std::string(64, 'S'))),
    };
    for (const std::string& bytes : cases) {
        program->messages.texts.clear();
        profile.Write("QuillmarshData/Furlview/" + name, bytes);
        EXPECT_FALSE(Edit([] {}));
        ASSERT_EQ(program->messages.texts.size(), 1u);
        EXPECT_NE(program->messages.texts[0].find("too big for the editor"), std::string::npos);
        // Compared inside EXPECT_TRUE so that a failure does not print the whole oversized text.
        EXPECT_TRUE(File(name) == bytes);
    }
}

TEST_F(ArchiveAndEditor, LoadWithoutTheScheduleListChangesNothing)
{
    SetNextTextAnswer("KEEP");
    Trigger("FileMenuSave");
    std::vector<std::string> items = program->Items();
    std::string day = File(kDayText), first = File(items.front());
    // Removed only after the save, so the load alone meets the missing list. It must stop before
    // touching the rows, the day's text or the report files.
    std::remove(state().Path(kScheduleList).c_str());
    SetNextTextAnswer("KEEP");
    Trigger("FileMenuLoad");
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_NE(program->messages.texts[0].find(kScheduleList), std::string::npos) << program->messages.texts[0];
    EXPECT_EQ(program->Items(), items);
    EXPECT_EQ(File(kDayText), day);
    EXPECT_EQ(File(items.front()), first);
    EXPECT_TRUE(state().day.Split);
}

TEST_F(ArchiveAndEditor, SpacerNoSelectionOrAMissingReportIsReportedBeforeTheEditorOpens)
{
    list().selectFromCode(FirstSpacer());
    EXPECT_FALSE(Edit([] {}));
    list().selectFromCode(-1);
    EXPECT_FALSE(Edit([] {}));
    int row = RowOfKind('A', 1);
    std::string name = list().itemText(row);
    // The row stays listed without its file. The refusal must not create the file again, which the
    // last check confirms.
    std::remove(state().Path(name).c_str());
    list().selectFromCode(row);
    EXPECT_FALSE(Edit([] {}));
    EXPECT_EQ(program->messages.texts.size(), 3u);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(state().Path(name))));
}

}  // namespace
}  // namespace fv
