// Every window and dialog opens inside the available area of its screen, and
// the hits of every report never push the main window out of it. ctest runs
// these tests again on screens of 1366x768, and of 1920x1080 and 2560x1440 at
// 150 % and 200 % (FV_EXPECT_SCREEN names the logical size they must see).
#include "browser/help/forms/about_box.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "printing/forms/printer_x_form.hpp"
#include "printing/forms/preview_form.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "support/program_fixture.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace fv {
namespace {

// Inside the available area; a frame larger than the area keeps its top left
// corner (and so its title bar) inside.
void ExpectInside(const QWidget& window, const char* what)
{
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    SCOPED_TRACE(std::string(what) + " on " + std::to_string(area.width()) + "x" + std::to_string(area.height()));
    if (frame.width() <= area.width() && frame.height() <= area.height())
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
    else
        EXPECT_TRUE(area.contains(frame.topLeft())) << frame.x() << "," << frame.y();
}

class InsideTheScreen : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
    }

    template <class Dialog>
    void Opened(const char* what, const std::function<void()>& open)
    {
        WhileOpen<Dialog>(open, [what](Dialog& d) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            ExpectInside(d, what);
            d.reject();
        });
    }
};

TEST_F(InsideTheScreen, TheScreenIsTheOneAskedFor)
{
    const char* expected = std::getenv("FV_EXPECT_SCREEN");
    if (!expected)
        GTEST_SKIP() << "the test screen of the platform";
    const QRect area = program->form->screen()->availableGeometry();
    EXPECT_EQ(std::to_string(area.width()) + "x" + std::to_string(area.height()), expected);
}

TEST_F(InsideTheScreen, EveryWindowAndDialogOpensInside)
{
    ExpectInside(form(), "the main window");
    Opened<TOptionsForm>("the options", [this] { Trigger("OptionsMenu"); });
    Opened<TSimoOpts>("the schedule options", [this] { form().findChild<QPushButton*>("options")->click(); });
    list().selectFromCode(Report(0));
    Opened<TEditForm>("the editor", [this] { Trigger("MenuEdit"); });
    state().Print.mode = 7;
    Opened<TPrinterXForm>("the PCL printer options", [this] { Trigger("PrintOptionsMenu"); });
    Opened<TPreviewForm>("the preview", [this] { Trigger("PreviewMenu"); });
    EXPECT_TRUE(program->messages.texts.empty());

    Trigger("AboutMenu");  // window-modal, it goes when closed
    auto* about = form().findChild<TAboutBox*>();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    ExpectInside(*about, "the About box");
    about->close();
}

TEST_F(InsideTheScreen, TheHitsOfEveryReportTakeTheViewersRoomNotTheScreens)
{
    auto* viewer = form().findChild<QPlainTextEdit*>("MainMemo");
    const QRect viewerAlone = viewer->geometry();
    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    QTest::keyClick(&form(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    auto* text = form().findChild<QLineEdit*>("FindText");
    QTest::keyClicks(text, "golden rebel");
    auto* hits = form().findChild<QTreeWidget*>("FindResults");
    ASSERT_TRUE(QTest::qWaitFor([hits] { return hits->isVisible() && hits->topLevelItemCount() > 0; }, 5000));

    ExpectInside(form(), "the main window with the hits");
    const QRect client = form().centralWidget()->rect();
    EXPECT_TRUE(client.contains(hits->geometry()));
    // Below the viewer, which gives up that room and keeps its width.
    EXPECT_EQ(viewer->geometry().bottom() + 1, hits->geometry().top());
    EXPECT_EQ(viewer->geometry().width(), viewerAlone.width());
    EXPECT_GE(viewer->geometry().height(), viewerAlone.height() / 2);

    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(viewer->geometry(), viewerAlone);
    ExpectInside(form(), "the main window again");
}

}  // namespace
}  // namespace fv
