// The main window's report list and viewer, driven as a user drives them.
#include "intake/report_names.hpp"
#include "platform/core/view_text.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace fv {
namespace {

// Simulated clicks and keys drive the main window, and the tests check that the list's selection
// and marks, the text on view and the state's CurrentViewFile agree with the files in the profile.
// The fixture starts a program on screen for each of its tests; they pick a row, act on it, then
// compare Viewer() with FileView() of the row that should be on view. Some rewrite files or refill
// the list while the program runs and rely on the next action to pick that up. The launcher test
// at the end builds its own profile and program.
class ReportBrowser : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        // The column test reads row 30, the first of the third column, so at least 31 rows are
        // needed.
        ASSERT_GT(list().itemCount(), 30);
    }

    QPoint Centre(int row) { return list().visualItemRect(list().item(row)).center(); }
    void Click(int row) { ClickRow(row); }
    void Key(Qt::Key key) { QTest::keyClick(&list(), key, Qt::NoModifier); }
    void ClickButton(const char* name)
    {
        QTest::mouseClick(program->form->findChild<QPushButton*>(name), Qt::LeftButton);
    }
};

TEST_F(ReportBrowser, ListsFifteenRowsPerColumnTwoColumnsInView)
{
    QRect first = list().visualItemRect(list().item(0));
    QRect last = list().visualItemRect(list().item(14));
    QRect next = list().visualItemRect(list().item(15));
    EXPECT_EQ(first.height(), 18);
    EXPECT_EQ(last.x(), first.x());
    // Rows 0 to 14 fill one column at 18 pixels each, so row 14 stands 14 * 18 = 252 pixels below
    // row 0.
    EXPECT_EQ(last.y(), first.y() + 14 * 18);
    EXPECT_EQ(next.y(), first.y());
    EXPECT_GT(next.x(), first.x());
    // Two columns fit the view; the third is reached by scrolling sideways.
    int width = list().viewport()->width();
    EXPECT_LE(next.right(), width);
    // One pixel of slack: the third column may start on the view's last pixel, width - 1, but no
    // further left.
    EXPECT_GE(list().visualItemRect(list().item(30)).x(), width - 1);
}

TEST_F(ReportBrowser, DefaultMarksAndTheCheckButtons)
{
    auto marks = [this](auto expected) {
        for (int row = 0; row < list().itemCount(); ++row)
            EXPECT_EQ(list().isChecked(row), expected(list().itemText(row))) << list().itemText(row);
    };
    // Without the empty test a spacer would be expected to be marked, since t[0] of an empty
    // string is the null character, which differs from 'X'.
    marks([](const std::string& t) { return !t.empty() && t[0] != 'X'; });
    ClickButton("clearALL");
    marks([](const std::string&) { return false; });
    ClickButton("checkALL");
    marks([](const std::string& t) { return !t.empty(); });  // X reports too, spacers never
}

TEST_F(ReportBrowser, ClickingShowsTheReportAndASpacerLeavesTheViewer)
{
    int report = Report(1);
    Click(report);
    EXPECT_EQ(Viewer(), FileView(report));
    int spacer = FirstSpacer();
    ASSERT_GE(spacer, 0);
    Click(spacer);
    // The selection does move to the spacer; the text and CurrentViewFile stay with the last
    // report.
    EXPECT_EQ(list().selectedRow(), spacer);
    EXPECT_EQ(Viewer(), FileView(report));
    EXPECT_EQ(program->state.CurrentViewFile, profile.Base(list().itemText(report)));
}

TEST_F(ReportBrowser, CheckBoxClickTogglesOneMarkAndShowsTheReport)
{
    int row = Report(2);
    bool before = list().isChecked(row);
    QRect rect = list().visualItemRect(list().item(row));
    // Eight pixels in from the row's left edge lands on the check box rather than on the name.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, QPoint(rect.x() + 8, rect.center().y()));
    EXPECT_NE(list().isChecked(row), before);
    EXPECT_EQ(list().isChecked(0), true);
    EXPECT_EQ(Viewer(), FileView(row));
}

TEST_F(ReportBrowser, ArrowKeysAndFirstLetterSearchShowTheReport)
{
    Click(0);
    Key(Qt::Key_Down);  // onto a spacer: the report stays on view
    EXPECT_EQ(list().selectedRow(), 1);
    EXPECT_EQ(Viewer(), FileView(0));
    // Selecting from code puts the row just above the report, so that one Down lands on it.
    list().selectFromCode(Report(1) - 1);
    Key(Qt::Key_Down);
    EXPECT_EQ(Viewer(), FileView(Report(1)));
    // Typing a letter moves to the next item starting with it.
    int firstA = -1;
    for (int row = 0; row < list().itemCount() && firstA < 0; ++row)
        if (list().itemText(row).rfind("A", 0) == 0)
            firstA = row;
    ASSERT_GE(firstA, 0);
    QTest::keyClicks(&list(), "A");
    EXPECT_EQ(list().selectedRow(), firstA);
    EXPECT_EQ(Viewer(), FileView(firstA));
}

TEST_F(ReportBrowser, BackspaceMarksThenJumpsBetweenTwoReports)
{
    int a = Report(1), b = Report(3);
    Click(a);
    Key(Qt::Key_Backspace);  // the first press only marks
    EXPECT_EQ(list().selectedRow(), a);
    EXPECT_EQ(Viewer(), FileView(a));
    Click(b);
    EXPECT_EQ(Viewer(), FileView(b));
    // This press jumps to the mark at a and moves the mark to b, the row it left; that is why the
    // next press returns to b.
    Key(Qt::Key_Backspace);
    EXPECT_EQ(list().selectedRow(), a);
    EXPECT_EQ(Viewer(), FileView(a));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(list().selectedRow(), b);
    EXPECT_EQ(Viewer(), FileView(b));
}

TEST_F(ReportBrowser, BackspaceAfterTheListShrankReadsNothingOutsideIt)
{
    int last = list().itemCount() - 1;
    // Trailing spacers are passed over so that the mark is set on a row with a report.
    while (list().itemText(last).empty())
        --last;
    Click(last);
    Key(Qt::Key_Backspace);
    // Row 0 is now the whole list, while the mark still holds the old, higher row number.
    program->form->FillReportList(Catalogue{{{"E01Kee.RPT", true}}, 0});
    Key(Qt::Key_Backspace);  // the mark now lies past the end of the list
    EXPECT_EQ(list().itemCount(), 1);
}

TEST_F(ReportBrowser, HelpMenuShowsThePagesAndAReportClickComesBack)
{
    QMenu* help = program->form->findChild<QMenu*>("N1");
    ASSERT_NE(help, nullptr);
    Click(0);
    std::string report = Viewer();

    // popup() returns at once, unlike exec(), so the test can go on and hide the menu itself.
    help->popup(QPoint(0, 0));  // opening the menu looks for the "@" page: none here
    help->hide();
    EXPECT_EQ(Viewer(), report);

    // Written after the first opening found no page, so the menu has to look in the folder again
    // each time it opens.
    profile.Write("QuillmarshData/Furlview/Help/@-Report.HLP", "About the reports\r\n");
    help->popup(QPoint(0, 0));
    help->hide();
    EXPECT_EQ(Viewer(), "About the reports");

    program->form->findChild<QAction*>("EReport")->trigger();
    EXPECT_EQ(program->state.CurrentViewFile, profile.Base(kHelpPageE));
    EXPECT_EQ(Viewer(), ReadLinesJoined(profile.Base(kHelpPageE)));
    program->form->findChild<QAction*>("AReport")->trigger();
    EXPECT_EQ(program->state.CurrentViewFile, profile.Base(kHelpPageA));

    // Row 0 was clicked before the help pages were shown, so the click has to reload the report
    // even if the selection does not change.
    Click(0);
    EXPECT_EQ(Viewer(), report);
    EXPECT_EQ(program->state.CurrentViewFile, profile.Base(list().itemText(0)));
}

TEST_F(ReportBrowser, ViewerShowsBoxDrawingAsLinesAndTheWindowRenders)
{
    Click(0);  // an E report: performance boxes
    QString shown = program->form->findChild<QPlainTextEdit*>("MainMemo")->toPlainText();
    EXPECT_TRUE(shown.contains(QChar(0x2502)));  // the vertical rule of the boxes
    EXPECT_TRUE(shown.contains(QChar(0x250C)));  // top-left corner
    EXPECT_TRUE(shown.contains(QChar(0x2500)));
    // U+FFFD would stand where a byte of the report could not be decoded.
    EXPECT_FALSE(shown.contains(QChar(0xFFFD)));
    QImage picture = program->form->grab().toImage();
    EXPECT_EQ(picture.width(), program->form->width());
    picture.save(QString(FV_BINARY_DIR) + "/main-window-offscreen.png");
}

TEST_F(ReportBrowser, ViewerShowsAFileByteForByteAndCutsHugeLines)
{
    // A help page placed by hand: a lone CR, and text after a 0x1A.
    profile.Write("QuillmarshData/Furlview/" + std::string(kHelpPageE), "top\rline\r\nend\x1A" "after\r\n");
    program->form->ShowInViewer(kHelpPageE);
    // The CR LF pairs become line breaks and the last one is dropped, but the lone CR stays inside
    // its line. The literal is split because a hex escape takes in every hex digit that follows,
    // and "after" begins with two.
    EXPECT_EQ(Viewer(), "top\rline\nend\x1A" "after");
    QString shown = program->form->findChild<QPlainTextEdit*>("MainMemo")->toPlainText();
    EXPECT_TRUE(shown.contains(QChar(0x266A)));  // the CR's glyph
    EXPECT_TRUE(shown.contains(QChar(0x2192)));  // the 0x1A's glyph

    // A report of huge lines shows their first characters and the mark.
    std::string huge(8 * 1024 * 1024, 'H');
    profile.Write("QuillmarshData/Furlview/" + list().itemText(0), "\x02@X\r\n" + huge + "\r\n" + huge);
    Click(0);
    // The mark is given the number of characters left out: 8388608 less kViewerLineChars for each
    // huge line. The short first line stays whole.
    std::string cut = huge.substr(0, kViewerLineChars) + CutLineMark(huge.size() - kViewerLineChars);
    EXPECT_EQ(Viewer(), "\x02@X\n" + cut + "\n" + cut);
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// A large day: the window shows its list and first report while the other
// report files are still being made.
class ReportBrowserLargeDay : public ShownProgram {
protected:
    void SetUp() override
    {
        sampleDays = 34;
        StartShown();
        ASSERT_GT(list().itemCount(), 100);
    }
    // The list's last row that holds a report.
    int LastReport()
    {
        int row = list().itemCount() - 1;
        while (row > 0 && list().itemText(row).empty())
            --row;
        return row;
    }
};

TEST_F(ReportBrowserLargeDay, ShowsTheFirstReportAtOnceAndAReportChosenMeanwhileOnceItsFilesStand)
{
    const std::string last = state().day.ReportNames.back();
    EXPECT_TRUE(state().day.Making) << "every report file was made before the window showed";
    EXPECT_EQ(Viewer(), FileView(Report(0)));
    // Clicked at once, the list's last report is shown whole.
    const int row = LastReport();
    ClickRow(row);
    EXPECT_EQ(Viewer(), FileView(row));
    AwaitDayFiles();
    EXPECT_TRUE(state().day.Split);
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/" + TwinName(last)));
    EXPECT_TRUE(program->messages.texts.empty());
}

TEST(ShortcutBox, PressingItMakesTheLauncherForTheRunningProgram)
{
    TempProfile profile;
    StartedProgram program;
    // Any launcher already there is removed, so the file read below can only come from the press.
    std::filesystem::remove(profile.path() + "Desktop/Quillmarsh FURLVIEW.desktop");
    auto* box = program.form->findChild<QListWidget*>("ListBox1");
    ASSERT_NE(box, nullptr);
    // With no items in the box, the press lands on bare viewport, and that alone must make the
    // launcher.
    EXPECT_EQ(box->count(), 0);
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    std::string launcher = profile.Read("Desktop/Quillmarsh FURLVIEW.desktop");
    EXPECT_NE(launcher.find("Exec=\"" + program.state.ProgramPath + "\""), std::string::npos);
}

}  // namespace
}  // namespace fv
