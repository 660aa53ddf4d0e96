#pragma once
// The schedule's line-spacing dialog: optimum and maximum lines per page and
// the 2-up choice.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace fv {

class UpDown;

class TSimoOpts : public QDialog {
    Q_OBJECT
public:
    explicit TSimoOpts(QWidget* parent = nullptr);

private:
    QLabel* OPTIMUMlabel;
    UpDown* OptimumLines;
    QLabel* OptimumPanel;
    QLabel* MAXIMUMlabel;
    UpDown* MaximumLines;
    QLabel* MaximumPanel;
    QCheckBox* x2;
    QPushButton* OK;
};

}  // namespace fv
