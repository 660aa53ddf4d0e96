/*
 * Shows print log entries in a read-only table and lets the user pick a failed job to be sent
 * again. Table row n stands for entries_[n], so the rows must keep the order of that vector. A
 * change of selection decides whether the button is enabled, and a click on it copies the entry
 * into chosen_ and accepts the dialog. Nothing is sent here: PrintController::PrintLogClick runs
 * the form and starts the new job after it was accepted.
 */
#include "printing/forms/print_log_form.hpp"

#include "platform/widgets/qt_text.hpp"
#include "printing/print_modes.hpp"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace fv {

namespace {

QString ReportsText(const std::vector<std::string>& reports)
{
    QStringList names;
    for (const std::string& report : reports)
        names << Cp437ToQString(report);
    return names.join(", ");
}

QString ModeText(int mode)
{
    const std::string_view label = PrintModeAt(mode).label;
    return QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())).trimmed();
}

}  // namespace

TPrintLogForm::TPrintLogForm(std::vector<PrintLogEntry> entries, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries))
{
    setObjectName("PrintLogForm");
    setWindowTitle("Today's Print Jobs");
    auto* layout = new QVBoxLayout(this);

    JobTable = new QTableWidget(static_cast<int>(entries_.size()), 6, this);
    JobTable->setObjectName("JobTable");
    JobTable->setAccessibleName("Today's print jobs");
    JobTable->setHorizontalHeaderLabels({"Time", "Printer", "Mode", "Reports", "Sheets", "Outcome"});
    JobTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    JobTable->setSelectionMode(QAbstractItemView::SingleSelection);
    JobTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    JobTable->verticalHeader()->hide();
    for (int row = 0; row < JobTable->rowCount(); ++row) {
        const PrintLogEntry& entry = entries_[static_cast<std::size_t>(row)];
        // Two copies of 5 sheets read "2 x 5"; a single copy shows just "5".
        const QString sheets = entry.copies > 1 ? QString("%1 x %2").arg(entry.copies).arg(entry.sheets)
                                                : QString::number(entry.sheets);
        const QString cells[] = {QString::fromStdString(entry.time),
                                 QString::fromStdString(entry.printer),
                                 ModeText(entry.mode),
                                 entry.what == PrintLogEntry::What::View ? ReportsText(entry.reports) + " (on view)"
                                                                         : ReportsText(entry.reports),
                                 sheets,
                                 QString::fromStdString(entry.status.text)};
        // The table takes ownership of each item, so none is deleted here.
        for (int column = 0; column < 6; ++column)
            JobTable->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    JobTable->resizeColumnsToContents();
    JobTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(JobTable);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    SendAgainButton = buttons->addButton("&Send Again", QDialogButtonBox::ActionRole);
    SendAgainButton->setObjectName("SendAgain");
    SendAgainButton->setAccessibleDescription("Sends the selected job that did not print to the current printer.");
    // Stays off until SelectionChanged finds a failed job selected; with an empty table it is
    // never turned on.
    SendAgainButton->setEnabled(false);
    layout->addWidget(buttons);

    // Connected before the last row is selected below, so that this first selection already sets
    // the button.
    connect(JobTable, &QTableWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(SendAgainButton, &QPushButton::clicked, this, [this] { SendAgainClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 320);
    // The latest job is the one the user most likely looks for.
    if (JobTable->rowCount() > 0)
        JobTable->selectRow(JobTable->rowCount() - 1);
}

// Looks the selected row up in entries_; null when no row is selected. The result points into
// entries_, so it holds only as long as that vector is left unchanged.
const PrintLogEntry* TPrintLogForm::Selected() const
{
    const QList<QTableWidgetSelectionRange> ranges = JobTable->selectedRanges();
    if (ranges.isEmpty())
        return nullptr;
    const int row = ranges.front().topRow();
    return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[static_cast<std::size_t>(row)] : nullptr;
}

void TPrintLogForm::SelectionChanged()
{
    const PrintLogEntry* entry = Selected();
    // A failed job without report names leaves the button off, as there would be nothing to send
    // again.
    SendAgainButton->setEnabled(entry && entry->status.Failed() && !entry->reports.empty());
}

void TPrintLogForm::SendAgainClick()
{
    if (const PrintLogEntry* entry = Selected(); entry && entry->status.Failed()) {
        // Copied before accept() ends the dialog, so that the choice is in place when exec()
        // returns to the caller.
        chosen_ = *entry;
        accept();
    }
}

}  // namespace fv
