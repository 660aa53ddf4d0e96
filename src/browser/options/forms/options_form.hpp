#pragma once
// The options dialog: which track groups and report kinds the report list
// shows, and how many performance lines an E report keeps.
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

// What the user chose on OK: the kinds and groups to list (letters in the
// dialog's order) and the performance-line maximum, beside the maximum the
// dialog opened with.
struct OptionsChoice {
    std::string reportKinds;
    std::string trackLetters;
    std::uint16_t eMax = 7;
    std::uint16_t openedWithEMax = 7;
};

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
