#pragma once
// The options dialog: which track groups and report kinds the report list
// shows, and how many performance lines an E report keeps.
#include <QDialog>

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

namespace fv {

struct RunState;
class TMainForm;
class UpDown;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    TOptionsForm(RunState& state, QWidget* parent = nullptr);

    // The whole "&Options" command: fill from the settings, show modally, and
    // on OK store the choices and rebuild the report list.
    void Run(TMainForm& form);

    void emaxupdownClick();
    void OptionsOkClick();
    void CheckAllTracksClick();
    void ClearAllTracksClick();

private:
    void Fill();
    void Apply(TMainForm& form, std::uint16_t oldMaximum);

    RunState& state_;
    QListWidget* TrackOptions;
    QPushButton* CheckAllTracks;
    QPushButton* ClearAllTracks;
    QListWidget* ReportOptions;
    QLabel* emaxlabel;
    QLabel* emaxpanel;
    UpDown* emaxupdown;
    QPushButton* OptionsOk;
};

}  // namespace fv
