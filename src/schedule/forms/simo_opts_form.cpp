/*
 * Runs the dialog that edits the schedule's two line counts and the 2-up choice on working copies,
 * and writes them to the run state only on OK. Fill loads the stored settings into the controls
 * and the working copies, both at construction and at the start of every Run. The click handlers
 * then carry each change from a control to its working copy and panel, and keep the optimum from
 * exceeding the maximum. OKClick stores all three values together and closes the dialog.
 */
#include "schedule/forms/simo_opts_form.hpp"

#include "platform/widgets/up_down.hpp"
#include "state/run_state.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace fv {

namespace {
QLabel* NumberPanel(QWidget* parent, const char* name, int value, int left, int top)
{
    // The parent passed here owns the label, so nothing in this file deletes it.
    auto* panel = new QLabel(QString::number(value), parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(left, top, 48, 28);
    return panel;
}

UpDown* LinesUpDown(QWidget* parent, const char* name, int value, int left, int top)
{
    auto* upDown = new UpDown(parent);
    upDown->setObjectName(name);
    // The range and the step of 4 match the limits FitSchedulePage applies, so a count chosen
    // here, such as 44, reaches the page fit unchanged.
    upDown->setRange(32, 64);
    upDown->setIncrement(4);
    upDown->setWrap(false);
    upDown->setPosition(value);
    upDown->setGeometry(left, top, 18, 28);
    upDown->setAccessibleDescription("Up and Down change the number by 4.");
    return upDown;
}
}  // namespace

TSimoOpts::TSimoOpts(RunState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName("SimoOpts");
    setWindowTitle("SimoOpts");
    setFixedSize(640, 480);
    OPTIMUMlabel = new QLabel("OPTIMUM lines per page", this);
    OPTIMUMlabel->setObjectName("OPTIMUMlabel");
    OPTIMUMlabel->setGeometry(60, 60, 260, 28);
    OptimumPanel = NumberPanel(this, "OptimumPanel", 32, 330, 60);
    OptimumLines = LinesUpDown(this, "OptimumLines", 32, 380, 60);
    OptimumLines->setAccessibleName("OPTIMUM lines per page");
    MAXIMUMlabel = new QLabel("MAXIMUM lines per page", this);
    MAXIMUMlabel->setObjectName("MAXIMUMlabel");
    MAXIMUMlabel->setGeometry(60, 120, 260, 28);
    MaximumPanel = NumberPanel(this, "MaximumPanel", 64, 330, 120);
    MaximumLines = LinesUpDown(this, "MaximumLines", 64, 380, 120);
    MaximumLines->setAccessibleName("MAXIMUM lines per page");
    x2 = new QCheckBox("Use 2-up format if it fits on a single page", this);
    x2->setObjectName("x2");
    x2->setLayoutDirection(Qt::RightToLeft);
    x2->setGeometry(60, 190, 400, 28);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setGeometry(270, 400, 100, 32);

    connect(OptimumLines, &UpDown::clicked, this, &TSimoOpts::OptimumLinesClick);
    connect(MaximumLines, &UpDown::clicked, this, &TSimoOpts::MaximumLinesClick);
    connect(x2, &QCheckBox::toggled, this, &TSimoOpts::x2Click);
    connect(OK, &QPushButton::clicked, this, &TSimoOpts::OKClick);
    // Filling here lets TwoUpChecked answer with the stored choice even if the dialog has never
    // been run.
    Fill();
}

void TSimoOpts::Fill()
{
    OptimumLines->setPosition(state_.ScheduleOptimum);
    MaximumLines->setPosition(state_.ScheduleMaximum);
    workingOptimum_ = state_.ScheduleOptimum;
    workingMaximum_ = state_.ScheduleMaximum;
    OptimumPanel->setText(QString::number(workingOptimum_));
    MaximumPanel->setText(QString::number(workingMaximum_));
    x2->setChecked(state_.ScheduleTwoUp);
    // Setting the box to the state it already has is no toggle.
    x2Click();
}

void TSimoOpts::Run()
{
    // Drops edits left in the controls by an earlier run that was closed without OK.
    Fill();
    // Shown centred on the main window, inside its screen.
    exec();
}

bool TSimoOpts::TwoUpChecked() const
{
    return x2->isChecked();
}

void TSimoOpts::OptimumLinesClick()
{
    workingOptimum_ = static_cast<std::uint16_t>(OptimumLines->position());
    OptimumPanel->setText(QString::number(workingOptimum_));
    // Raising the optimum past the maximum pulls the maximum up with it: with 40 as maximum, an
    // optimum of 44 makes both 44. The working copy, the control and the panel must change
    // together, or the next click would start from an outdated position.
    if (workingOptimum_ > workingMaximum_) {
        workingMaximum_ = workingOptimum_;
        MaximumLines->setPosition(workingMaximum_);
        MaximumPanel->setText(QString::number(workingMaximum_));
    }
}

void TSimoOpts::MaximumLinesClick()
{
    workingMaximum_ = static_cast<std::uint16_t>(MaximumLines->position());
    MaximumPanel->setText(QString::number(workingMaximum_));
    // The mirror case: lowering the maximum below the optimum lowers the optimum, so the count
    // clicked last wins.
    if (workingMaximum_ < workingOptimum_) {
        workingOptimum_ = workingMaximum_;
        OptimumLines->setPosition(workingOptimum_);
        OptimumPanel->setText(QString::number(workingOptimum_));
    }
}

void TSimoOpts::x2Click()
{
    workingTwoUp_ = x2->isChecked();
}

void TSimoOpts::OKClick()
{
    state_.ScheduleOptimum = workingOptimum_;
    state_.ScheduleMaximum = workingMaximum_;
    state_.ScheduleTwoUp = workingTwoUp_;
    accept();
}

}  // namespace fv
