// The main window's status bar: below the client area of the window's
// design, it holds the notes of the commands and the find count, so that
// neither lies over the viewer or under the find bar.
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/status_bar.hpp"
#include "support/program_fixture.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

namespace fv {
namespace {

class StatusBar : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }
    // Where a widget of the window lies, in the window's coordinates.
    QRect InWindow(const QWidget* widget)
    {
        return QRect(widget->mapTo(&form(), QPoint(0, 0)), widget->size());
    }
};

TEST_F(StatusBar, HoldsTheNotesAndTheFindCountBelowTheClientArea)
{
    QStatusBar* bar = form().statusBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect client = InWindow(form().findChild<QWidget*>("client"));
    EXPECT_EQ(client.size(), QSize(984, 542));
    EXPECT_EQ(form().height(), form().menuBar()->height() + 542 + bar->height());
    EXPECT_EQ(InWindow(bar).top(), client.bottom() + 1);

    SetNextTextAnswer("NOTES.ARC");
    Trigger("FileMenuSave");
    const std::string saved = "Saved the checked reports as " + profile.Base("Archive/NOTES.ARC");
    EXPECT_EQ(StatusNoteText(&form()).toStdString(), saved);
    auto* note = form().findChild<QLabel*>("StatusNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(bar->isAncestorOf(note));
    EXPECT_FALSE(InWindow(note).intersects(client));  // not over the viewer's last lines

    // The find bar opens below the client area; the note stays in sight below
    // it, beside the count of the hits in the report on view.
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier);
    auto* text = form().findChild<QLineEdit*>("FindText");
    QTest::keyClicks(text, "bramwell");
    ASSERT_TRUE(QTest::qWaitFor([this] { return FindCountText(&form()).endsWith(" hits") ||
                                                FindCountText(&form()).contains(" of "); }));
    EXPECT_TRUE(FindCountText(&form()).startsWith("1 of ")) << FindCountText(&form()).toStdString();
    auto* count = form().findChild<QLabel*>("FindCount");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(bar->isAncestorOf(count));
    const QRect findBar = InWindow(form().findChild<QWidget*>("FindBar"));
    EXPECT_EQ(InWindow(bar).top(), findBar.bottom() + 1);
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(InWindow(note).intersects(findBar));
    EXPECT_EQ(StatusNoteText(&form()).toStdString(), saved);

    // A new note replaces the last; the count goes with the find bar.
    ShowStatusNote(&form(), "Another note");
    EXPECT_EQ(StatusNoteText(&form()).toStdString(), "Another note");
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_TRUE(FindCountText(&form()).isEmpty());
    EXPECT_FALSE(count->isVisible());
    EXPECT_EQ(InWindow(bar).top(), client.bottom() + 1);

    // The job's state has its own place, which a note leaves alone.
    ShowJobState(&form(), "printed");
    ShowStatusNote(&form(), "A third note");
    EXPECT_EQ(JobStateText(&form()).toStdString(), "printed");
    ShowJobState(&form(), QString());
    EXPECT_TRUE(JobStateText(&form()).isEmpty());
}

}  // namespace
}  // namespace fv
