/*
 * Lays out a fixed-size dialog with two number rows, a check box and an OK button that accepts it.
 * Each row pairs a sunken panel showing a value with an UpDown, and the constructor passes the
 * same start value to both so that they agree when the dialog opens. The widgets are created with
 * the dialog as parent, so Qt deletes them with it.
 */
#include "schedule/simo_opts_form.hpp"

#include "platform/widgets/up_down.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace fv {

namespace {
QLabel* NumberPanel(QWidget* parent, const char* name, int value, int left, int top)
{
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
    // From 32 to 64 in steps of 4 there are nine positions; the start values 32 and 64 are the two
    // ends.
    upDown->setRange(32, 64);
    upDown->setIncrement(4);
    upDown->setWrap(false);
    upDown->setPosition(value);
    upDown->setGeometry(left, top, 18, 28);
    return upDown;
}
}  // namespace

TSimoOpts::TSimoOpts(QWidget* parent) : QDialog(parent)
{
    setObjectName("SimoOpts");
    setWindowTitle("SimoOpts");
    setFixedSize(640, 480);
    OPTIMUMlabel = new QLabel("OPTIMUM lines per page", this);
    OPTIMUMlabel->setObjectName("OPTIMUMlabel");
    OPTIMUMlabel->setGeometry(60, 60, 260, 28);
    OptimumPanel = NumberPanel(this, "OptimumPanel", 32, 330, 60);
    OptimumLines = LinesUpDown(this, "OptimumLines", 32, 380, 60);
    MAXIMUMlabel = new QLabel("MAXIMUM lines per page", this);
    MAXIMUMlabel->setObjectName("MAXIMUMlabel");
    MAXIMUMlabel->setGeometry(60, 120, 260, 28);
    MaximumPanel = NumberPanel(this, "MaximumPanel", 64, 330, 120);
    MaximumLines = LinesUpDown(this, "MaximumLines", 64, 380, 120);
    x2 = new QCheckBox("Use 2-up format if it fits on a single page", this);
    x2->setObjectName("x2");
    // Right-to-left layout puts the box after its text, on the side where the rows above have
    // their numbers.
    x2->setLayoutDirection(Qt::RightToLeft);
    x2->setGeometry(60, 190, 400, 28);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setGeometry(270, 400, 100, 32);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace fv
