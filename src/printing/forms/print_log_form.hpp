#pragma once
// The day's print jobs ("Today's Print Jobs..." in the Archive menu): a row
// for each job of the day, oldest first, with its time, printer, print mode,
// reports, sheets and where it ended. A job that did not print (not sent,
// cancelled or aborted) can be sent again with "Send Again", which closes the
// dialog and leaves the sending to its caller.
#include "printing/print_log.hpp"

#include <QDialog>

#include <optional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace fv {

class TPrintLogForm : public QDialog {
    Q_OBJECT
public:
    TPrintLogForm(std::vector<PrintLogEntry> entries, QWidget* parent = nullptr);

    // The job chosen with "Send Again", once the dialog has closed that way.
    std::optional<PrintLogEntry> SendAgain() const { return chosen_; }

private:
    void SelectionChanged();
    void SendAgainClick();
    // The entry of the selected row, if one is selected.
    const PrintLogEntry* Selected() const;

    std::vector<PrintLogEntry> entries_;
    QTableWidget* JobTable = nullptr;
    QPushButton* SendAgainButton = nullptr;
    std::optional<PrintLogEntry> chosen_;
};

}  // namespace fv
