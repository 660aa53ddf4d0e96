// The schedule's line-spacing dialog, opened with "line spacing options" and
// answered while it is modal; and a schedule print with nothing to print.
#include "platform/widgets/up_down.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "state/folder_tree.hpp"
#include "support/program_fixture.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace fv {
namespace {

class ScheduleOptions : public ShownProgram {
protected:
    void SetUp() override
    {
        StartShown();
    }

    // Opens the dialog with its button on the main window; `act` runs while it
    // is open and must close it.
    void Open(const std::function<void(TSimoOpts&)>& act)
    {
        WhileOpen<TSimoOpts>(
            [this] { QTest::mouseClick(program->form->findChild<QPushButton*>("options"), Qt::LeftButton); }, act);
        EXPECT_TRUE(program->messages.texts.empty());
    }
    // Clicks an arrow of an up-down `times` times, as the user does.
    static void Click(TSimoOpts& d, const char* upDown, const char* arrow, int times)
    {
        auto* button = d.findChild<UpDown*>(upDown)->findChild<QToolButton*>(arrow);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button, Qt::LeftButton);
    }
    static int Position(TSimoOpts& d, const char* upDown) { return d.findChild<UpDown*>(upDown)->position(); }
    static QString Panel(TSimoOpts& d, const char* panel) { return d.findChild<QLabel*>(panel)->text(); }
    static QCheckBox& TwoUp(TSimoOpts& d) { return *d.findChild<QCheckBox*>("x2"); }
    static void Ok(TSimoOpts& d) { QTest::mouseClick(d.findChild<QPushButton*>("OK"), Qt::LeftButton); }
    // Both up-downs and their panels show these values.
    static void ExpectShown(TSimoOpts& d, int optimum, int maximum)
    {
        EXPECT_EQ(Position(d, "OptimumLines"), optimum);
        EXPECT_EQ(Panel(d, "OptimumPanel"), QString::number(optimum));
        EXPECT_EQ(Position(d, "MaximumLines"), maximum);
        EXPECT_EQ(Panel(d, "MaximumPanel"), QString::number(maximum));
    }
};

TEST_F(ScheduleOptions, OpensWithTheDefaultsAndItsControls)
{
    Open([](TSimoOpts& d) {
        EXPECT_EQ(d.windowTitle(), "SimoOpts");
        EXPECT_EQ(d.size(), QSize(640, 480));
        EXPECT_EQ(Panel(d, "OPTIMUMlabel"), "OPTIMUM lines per page");
        EXPECT_EQ(Panel(d, "MAXIMUMlabel"), "MAXIMUM lines per page");
        EXPECT_EQ(TwoUp(d).text(), "Use 2-up format if it fits on a single page");
        EXPECT_EQ(TwoUp(d).layoutDirection(), Qt::RightToLeft) << "caption to the left of the box";
        EXPECT_FALSE(TwoUp(d).isChecked());
        ExpectShown(d, 32, 64);
        // The ends stop the up-downs: no wrap.
        Click(d, "OptimumLines", "down", 1);
        Click(d, "MaximumLines", "up", 1);
        ExpectShown(d, 32, 64);
        Ok(d);
    });
    EXPECT_EQ(state().ScheduleOptimum, 32);
    EXPECT_EQ(state().ScheduleMaximum, 64);
    EXPECT_FALSE(state().ScheduleTwoUp);
}

TEST_F(ScheduleOptions, AnOptimumAboveTheMaximumPushesItUp)
{
    Open([](TSimoOpts& d) {
        Click(d, "MaximumLines", "down", 2);
        ExpectShown(d, 32, 56);
        Click(d, "OptimumLines", "up", 6);
        ExpectShown(d, 56, 56);
        Click(d, "OptimumLines", "up", 1);
        ExpectShown(d, 60, 60);
        Ok(d);
    });
    EXPECT_EQ(state().ScheduleOptimum, 60);
    EXPECT_EQ(state().ScheduleMaximum, 60);
    Open([](TSimoOpts& d) {
        ExpectShown(d, 60, 60);
        d.close();
    });
}

TEST_F(ScheduleOptions, AMaximumBelowTheOptimumPullsItDown)
{
    Open([](TSimoOpts& d) {
        Click(d, "OptimumLines", "up", 4);
        ExpectShown(d, 48, 64);
        Click(d, "MaximumLines", "down", 7);
        ExpectShown(d, 36, 36);
        Click(d, "MaximumLines", "up", 2);
        ExpectShown(d, 36, 44);
        Ok(d);
    });
    EXPECT_EQ(state().ScheduleOptimum, 36);
    EXPECT_EQ(state().ScheduleMaximum, 44);
}

TEST_F(ScheduleOptions, TheCloseBoxStoresNothingAndTheNextOpeningShowsTheStoredValues)
{
    TSimoOpts* dialog = program->windows.simoOpts;
    Open([](TSimoOpts& d) {
        Click(d, "OptimumLines", "up", 2);
        Click(d, "MaximumLines", "down", 3);
        QTest::mouseClick(&TwoUp(d), Qt::LeftButton, {}, QPoint(TwoUp(d).width() - 6, TwoUp(d).height() / 2));
        ASSERT_TRUE(TwoUp(d).isChecked());
        ExpectShown(d, 40, 52);
        d.close();
    });
    EXPECT_EQ(state().ScheduleOptimum, 32);
    EXPECT_EQ(state().ScheduleMaximum, 64);
    EXPECT_FALSE(state().ScheduleTwoUp);
    // The box keeps the state it was left in until the dialog opens again.
    EXPECT_TRUE(dialog->TwoUpChecked());

    Open([](TSimoOpts& d) {
        ExpectShown(d, 32, 64);
        EXPECT_FALSE(TwoUp(d).isChecked());
        TwoUp(d).setChecked(true);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_FALSE(state().ScheduleTwoUp);

    Open([](TSimoOpts& d) {
        TwoUp(d).setChecked(true);
        Ok(d);
    });
    EXPECT_TRUE(state().ScheduleTwoUp);
    Open([](TSimoOpts& d) {
        EXPECT_TRUE(TwoUp(d).isChecked());
        ExpectShown(d, 32, 64);
        d.close();
    });
}

// With no report checked the schedule list is emptied and shown, and nothing
// is printed (no printer is even asked for).
TEST_F(ScheduleOptions, PrintingWithNothingCheckedShowsAnEmptySchedule)
{
    const std::string onView = state().CurrentViewFile;
    ASSERT_FALSE(onView.empty());
    QTest::mouseClick(program->form->findChild<QPushButton*>("clearALL"), Qt::LeftButton);
    QTest::mouseClick(program->form->findChild<QPushButton*>("PrintSimo"), Qt::LeftButton);

    EXPECT_TRUE(program->messages.texts.empty());
    EXPECT_EQ(ReadBytes(state().Path(kScheduleList)), "");
    EXPECT_EQ(program->form->ViewerText(), "");
    EXPECT_EQ(state().CurrentViewFile, onView);
    EXPECT_FALSE(state().day.ScheduleLines.empty()) << "the next print selects from the whole schedule again";
}

}  // namespace
}  // namespace fv
