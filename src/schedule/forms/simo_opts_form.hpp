#pragma once
// The schedule's line-spacing dialog: optimum and maximum lines per page and
// the 2-up choice. OK stores the choices in the run state; any other way of
// closing it stores nothing.
#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;

namespace fv {

struct RunState;
class UpDown;

class TSimoOpts : public QDialog {
    Q_OBJECT
public:
    explicit TSimoOpts(RunState& state, QWidget* parent = nullptr);

    // The "line spacing options" command: the controls from the stored
    // settings, then shown modally.
    void Run();
    // Whether the 2-up box is checked now (it keeps its state while hidden).
    bool TwoUpChecked() const;

    void OptimumLinesClick();
    void MaximumLinesClick();
    void x2Click();
    void OKClick();

private:
    void Fill();

    RunState& state_;
    std::uint16_t workingOptimum_ = 32;
    std::uint16_t workingMaximum_ = 64;
    bool workingTwoUp_ = false;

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
