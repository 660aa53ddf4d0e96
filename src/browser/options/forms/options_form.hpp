#pragma once
// The options dialog: which track groups and report kinds the report list
// shows, and how many performance lines an E report keeps.
#include "browser/options/options_choice.hpp"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QLabel;
class QListWidget;
class QPushButton;

namespace fv {

struct RunState;
class UpDown;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    TOptionsForm(RunState& state, QWidget* parent = nullptr);

    // Fills the dialog from the settings and shows it modally; the choice on
    // OK, nothing when it was closed otherwise. While it is open the up-down
    // stores each new maximum in the settings at once.
    std::optional<OptionsChoice> Ask();

    void emaxupdownClick();
    void OptionsOkClick();
    void CheckAllTracksClick();
    void ClearAllTracksClick();

private:
    void Fill();
    OptionsChoice Choice(std::uint16_t openedWithEMax) const;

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
