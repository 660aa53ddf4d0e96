// Find in the report on view and in every listed report, driven from the keyboard
// and the mouse in the real main window.
#include "browser/find/forms/find_bar.hpp"
#include "support/program_fixture.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <map>

namespace fv {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); });
    return text;
}

// Where an ASCII text stands in a text, without regard to case, hits not overlapping.
std::vector<int> Occurrences(const std::string& text, const std::string& needle)
{
    std::vector<int> at;
    std::string hay = Lower(text), low = Lower(needle);
    for (std::size_t i = hay.find(low); i != std::string::npos; i = hay.find(low, i + low.size()))
        at.push_back(static_cast<int>(i));
    return at;
}

class FindInReports : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
        form()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form()));
        ASSERT_GT(list().itemCount(), 30);
        memo = form()->findChild<QPlainTextEdit*>("MainMemo");
        bar = form()->findChild<FindBar*>("FindBar");
        text = form()->findChild<QLineEdit*>("FindText");
        count = form()->findChild<QLabel*>("FindCount");
        note = form()->findChild<QLabel*>("FindNote");
        results = form()->findChild<QTreeWidget*>("FindResults");
        ASSERT_TRUE(memo && bar && text && count && note && results);
    }

    TMainForm* form() { return program->form; }
    void Click(int row) { ClickRow(row); }
    // Every named control of the window's client area and the window's own size.
    std::map<std::string, QRect> Geometry()
    {
        std::map<std::string, QRect> shapes;
        for (QWidget* w : form()->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().isEmpty() && w != bar)
                shapes[w->objectName().toStdString()] = w->geometry();
        shapes["window"] = QRect(QPoint(), form()->size());
        shapes["client"] = form()->centralWidget()->geometry();
        return shapes;
    }
    void Type(const QString& what)
    {
        for (QChar c : what)
            QTest::sendKeyEvent(QTest::Click, text, Qt::Key_unknown, QString(c), Qt::NoModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->TypingPending(); }));
    }
    int SelectionStart() { return memo->textCursor().selectionStart(); }

    QPlainTextEdit* memo = nullptr;
    FindBar* bar = nullptr;
    QLineEdit* text = nullptr;
    QLabel* count = nullptr;
    QLabel* note = nullptr;
    QTreeWidget* results = nullptr;
};

TEST_F(FindInReports, CtrlFFindsAsYouTypeStepsAroundAndEscapeRestoresTheWindow)
{
    const std::string shown = Viewer();
    const auto before = Geometry();
    const std::vector<int> hits = Occurrences(shown, "bramwell");
    ASSERT_GE(hits.size(), 3u);

    // The clear button (an icon-theme look-up) is made when the bar first
    // shows, not at every start, and is named for screen readers.
    EXPECT_FALSE(text->isClearButtonEnabled());
    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(text->hasFocus());
    EXPECT_TRUE(text->isClearButtonEnabled());
    const QList<QToolButton*> clear = text->findChildren<QToolButton*>();
    ASSERT_EQ(clear.size(), 1);
    EXPECT_EQ(clear.front()->accessibleName(), "Clear the text to find");
    EXPECT_EQ(form()->width(), before.at("window").width());
    EXPECT_EQ(form()->height(), before.at("window").height() + bar->height());
    EXPECT_EQ(bar->geometry().top(), before.at("client").height());  // below the viewer

    Type("BRAMwell");
    const QString total = QString::number(hits.size());
    EXPECT_EQ(count->text(), "1 of " + total);
    EXPECT_EQ(SelectionStart(), hits[0]);
    EXPECT_EQ(memo->textCursor().selectedText().toLower(), "bramwell");
    EXPECT_EQ(memo->extraSelections().size(), static_cast<int>(hits.size()));  // every hit highlighted

    QTest::keyClick(text, Qt::Key_F3);
    EXPECT_EQ(SelectionStart(), hits[1]);
    EXPECT_EQ(count->text(), "2 of " + total);
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(SelectionStart(), hits[2]);
    QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(SelectionStart(), hits[0]);
    EXPECT_TRUE(note->text().isEmpty());
    QTest::keyClick(text, Qt::Key_F3, Qt::ShiftModifier);  // around the top
    EXPECT_EQ(SelectionStart(), hits.back());
    EXPECT_EQ(count->text(), total + " of " + total);
    EXPECT_EQ(note->text(), "Wrapped to the last hit");
    QTest::keyClick(text, Qt::Key_F3);  // around the end
    EXPECT_EQ(SelectionStart(), hits[0]);
    EXPECT_EQ(note->text(), "Wrapped to the first hit");
    // F3 works wherever the focus is in the window.
    QTest::keyClick(&list(), Qt::Key_F3);
    EXPECT_EQ(SelectionStart(), hits[1]);

    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Geometry(), before);
    EXPECT_TRUE(memo->extraSelections().isEmpty());
    EXPECT_EQ(Viewer(), shown);  // the viewer's text is as it was
}

TEST_F(FindInReports, FindsBoxDrawingGlyphsAndNothingForACharacterThePageLacks)
{
    const std::string shown = Viewer();
    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);
    Type(QString(QChar(0x2500)) + QChar(0x2510));  // the top right corner of a performance box
    std::size_t corners = Occurrences(shown, "\xC4\xBF").size();
    ASSERT_GT(corners, 0u);
    EXPECT_EQ(count->text(), "1 of " + QString::number(corners));

    text->clear();
    Type(QString::fromUtf8("Bramwell \u20AC"));  // the euro sign has no code page 437 byte
    EXPECT_EQ(count->text(), "No hits");
    EXPECT_TRUE(memo->extraSelections().isEmpty());
}

TEST_F(FindInReports, ListsTheHitsOfEveryReportInListOrderAndAHitShowsItsReportAndLine)
{
    const auto before = Geometry();
    const std::string needle = "golden rebel";
    // What the list must hold: per report, in list order, the lines with a hit.
    std::vector<std::pair<std::string, std::vector<int>>> expected;
    for (int row = 0; row < list().itemCount(); ++row) {
        std::string name = list().itemText(row);
        if (name.empty())
            continue;
        std::vector<std::string> lines = ReadAllLines(profile.Base(name));
        std::vector<int> numbers;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!Occurrences(lines[i], needle).empty())
                numbers.push_back(static_cast<int>(i + 1));
        if (!numbers.empty())
            expected.emplace_back(name, numbers);
    }
    ASSERT_GE(expected.size(), 3u);

    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(bar->isVisible());
    Type(QString::fromStdString(needle));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->topLevelItemCount() > 0; }));
    std::vector<std::pair<std::string, std::vector<int>>> listed;
    for (int g = 0; g < results->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = results->topLevelItem(g);
        std::vector<int> numbers;
        for (int c = 0; c < group->childCount(); ++c) {
            numbers.push_back(group->child(c)->text(1).toInt());
            EXPECT_TRUE(group->child(c)->text(2).toLower().contains(QString::fromStdString(needle)));
        }
        listed.emplace_back(group->text(0).toStdString(), numbers);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(form()->height(), before.at("window").height() + bar->height());

    // A hit in the last report with hits, on a line of its own in the middle.
    QTreeWidgetItem* group = results->topLevelItem(results->topLevelItemCount() - 1);
    QTreeWidgetItem* hit = group->child(group->childCount() / 2);
    const std::string name = group->text(0).toStdString();
    const int line = hit->text(1).toInt();
    results->scrollToItem(hit);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(hit).center());

    const int row = RowOf(name);
    EXPECT_EQ(list().selectedRow(), row);
    EXPECT_EQ(program->state.CurrentViewFile, profile.Base(name));
    EXPECT_EQ(Viewer(), FileView(row));
    QTextCursor cursor = memo->textCursor();
    EXPECT_EQ(cursor.block().blockNumber(), line - 1);
    EXPECT_EQ(cursor.selectedText().toLower(), QString::fromStdString(needle));
    EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect()));
    EXPECT_FALSE(memo->extraSelections().isEmpty());

    // The list stands as after a click on that report: Backspace marks it, and
    // after a click elsewhere jumps back to it.
    QTest::keyClick(&list(), Qt::Key_Backspace);
    int other = RowOf(expected.front().first);
    Click(other);
    EXPECT_EQ(Viewer(), FileView(other));
    QTest::keyClick(&list(), Qt::Key_Backspace);
    EXPECT_EQ(list().selectedRow(), row);
    EXPECT_EQ(Viewer(), FileView(row));

    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(Geometry(), before);
}

// A report whose lines the text-file rules read otherwise than the viewer
// shows them: a lone CR that the viewer shows between "Quill" and "feather",
// and a line after a 0x1A, which the viewer shows. The hit listed is the one
// the viewer shows, on its line, and a click marks it there.
TEST_F(FindInReports, AHitPastALoneCrAndA1AIsListedAndMarkedOnTheViewersLine)
{
    const int row = Report(0);
    const std::string name = list().itemText(row);
    profile.Write("QuillmarshData/Furlview/" + name,
                  "\x0C@" + name + "\r\nQuill\rfeather first\r\n\x1A\r\nthen Quillfeather at last\r\n");
    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    Type("quillfeather");
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->topLevelItemCount() > 0; }));
    ASSERT_EQ(results->topLevelItemCount(), 1);
    QTreeWidgetItem* group = results->topLevelItem(0);
    EXPECT_EQ(group->text(0).toStdString(), name);
    ASSERT_EQ(group->childCount(), 1);
    QTreeWidgetItem* hit = group->child(0);
    const int line = hit->text(1).toInt();
    EXPECT_EQ(line, 4);
    EXPECT_TRUE(hit->text(2).contains("then Quillfeather at last"));

    Click(Report(1));  // another report on view first
    results->scrollToItem(hit);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(hit).center());
    EXPECT_EQ(list().selectedRow(), row);
    QTextCursor cursor = memo->textCursor();
    EXPECT_EQ(cursor.block().blockNumber(), line - 1);
    EXPECT_EQ(cursor.block().text(), "then Quillfeather at last");
    EXPECT_EQ(cursor.selectedText().toLower(), QString("quillfeather"));
}

// A profile folder reached by a long path (a deep home folder): the file on
// view is held whole, so a hit in another report still takes the viewer to
// its line.
class FindInReportsDeepProfile : public FindInReports {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(profile.path() + "x");
        std::string deep = profile.path().substr(0, profile.path().size() - 1);
        for (int i = 0; i < 40; ++i)
            deep += "/x/..";
        ASSERT_GT(deep.size(), 160u);
        ::setenv("USERPROFILE", deep.c_str(), 1);
        FindInReports::SetUp();
    }
};

TEST_F(FindInReportsDeepProfile, AHitGoesToItsLine)
{
    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    Type("golden rebel");
    ASSERT_TRUE(QTest::qWaitFor([&] { return results->topLevelItemCount() > 0; }));
    QTreeWidgetItem* group = results->topLevelItem(results->topLevelItemCount() - 1);
    QTreeWidgetItem* hit = group->child(group->childCount() / 2);
    const int line = hit->text(1).toInt();
    results->scrollToItem(hit);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(hit).center());

    EXPECT_EQ(list().selectedRow(), RowOf(group->text(0).toStdString()));
    EXPECT_GT(program->state.CurrentViewFile.size(), 160u);
    EXPECT_EQ(memo->textCursor().block().blockNumber(), line - 1);
    EXPECT_EQ(memo->textCursor().selectedText().toLower(), QString("golden rebel"));
}

}  // namespace
}  // namespace fv
