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
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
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

// The main window fits the available area whole, at any scale: its client
// area scrolls inside it when the screen is smaller than its design.
void ExpectWhole(const QWidget& window, const char* what)
{
    const QRect area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    SCOPED_TRACE(std::string(what) + " on " + std::to_string(area.width()) + "x" + std::to_string(area.height()));
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
}

// Whether the widget is in sight in its window: inside the window and not
// scrolled out of its client area.
bool InSight(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QRect place(widget->mapTo(window, QPoint()), widget->size());
    if (!window->rect().contains(place))
        return false;
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (up->objectName() == "qt_scrollarea_viewport")
            return QRect(up->mapTo(window, QPoint()), up->size()).contains(place);
    return true;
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
    ExpectWhole(form(), "the main window");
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

    ExpectWhole(form(), "the main window with the hits");
    EXPECT_TRUE(InSight(text));
    EXPECT_TRUE(InSight(form().findChild<QWidget*>("FindClose")));
    const QRect client = form().findChild<QWidget*>("client")->rect();
    EXPECT_TRUE(client.contains(hits->geometry()));
    // Below the viewer, which gives up that room and keeps its width.
    EXPECT_EQ(viewer->geometry().bottom() + 1, hits->geometry().top());
    EXPECT_EQ(viewer->geometry().width(), viewerAlone.width());
    EXPECT_GE(viewer->geometry().height(), viewerAlone.height() / 2);

    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_EQ(viewer->geometry(), viewerAlone);
    ExpectWhole(form(), "the main window again");
}

// A larger system font, at the start and while the program runs: the texts
// of the window's strip stay whole in their places (drawn smaller where
// needed), and every item of the menu bar stays on the bar.
class LargerFont : public ShownProgram, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        font_ = QApplication::font();
        large_ = font_;
        large_.setPointSizeF(std::max(13.0, font_.pointSizeF() * 1.5));
        if (!GetParam())
            QApplication::setFont(large_);
        StartShown();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program->form));
        if (GetParam())
            QApplication::setFont(large_);
        QTest::qWait(20);
        form().repaint();
    }
    void TearDown() override
    {
        program.reset();
        QApplication::setFont(font_);
    }
    QFont font_, large_;
};

TEST_P(LargerFont, NoTextOfTheStripIsCutAndNoMenuItemFolds)
{
    int checked = 0;
    for (QWidget* control : form().findChild<QWidget*>("client")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString text;
        QRect room;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
            room = label->contentsRect();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text().remove('&');
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            room = button->rect().adjusted(margin, 0, -margin, 0);
        }
        if (text.trimmed().isEmpty() || control->font().pixelSize() > 0)
            continue;
        ++checked;
        const QFontMetricsF metrics(control->font());
        EXPECT_LE(metrics.horizontalAdvance(text), room.width()) << control->objectName().toStdString();
        EXPECT_LE(metrics.height(), room.height() + 1) << control->objectName().toStdString();
    }
    EXPECT_GE(checked, 7);
    EXPECT_EQ(form().findChild<QLabel*>("SpinFont")->font().bold(), true);

    QMenuBar* bar = form().menuBar();
    for (QAction* item : bar->actions())
        if (item->isVisible() && !item->text().isEmpty()) {
            const QRect place = bar->actionGeometry(item);
            EXPECT_TRUE(bar->rect().contains(place)) << item->text().toStdString();
        }
    auto* overflow = bar->findChild<QToolButton*>("qt_menubar_ext_button");
    EXPECT_TRUE(!overflow || overflow->isHidden());

    // The theme's size again: the texts follow it as before.
    QApplication::setFont(font_);
    form().repaint();
    EXPECT_EQ(form().findChild<QLabel*>("SpinFont")->font().pointSizeF(), font_.pointSizeF());
}

INSTANTIATE_TEST_SUITE_P(When, LargerFont, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WhileRunning" : "AtTheStart");
                         });

}  // namespace
}  // namespace fv
