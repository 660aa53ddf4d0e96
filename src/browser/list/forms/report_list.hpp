#pragma once
// The report list: a check list in columns of exactly kListColumnRows rows, two columns in
// view, further columns reached by scrolling sideways. Items are report file
// names or empty spacer rows. It tells the main window when the user (not the
// code) moves the selection or clicks an item, and when Backspace is pressed.
#include "intake/catalogue.hpp"

#include <QListWidget>

#include <string>
#include <vector>

namespace fv {

inline constexpr int kReportItemHeight = 18;

class ReportList : public QListWidget {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // Replaces every item by the catalogue's items, marks and selection.
    void Fill(const Catalogue& catalogue);
    // Replaces the items by the catalogue's, but keeps the marks of the
    // names listed before (among the first 512 rows) and the selected name,
    // where they are listed again.
    void Refill(const Catalogue& catalogue);
    int itemCount() const { return count(); }
    std::string itemText(int row) const;
    bool isChecked(int row) const;
    // Every row's name and check mark, in list order.
    std::vector<ReportRow> Items() const;
    // The first row that shows the name; -1 when none does.
    int RowOf(const std::string& name) const;
    void setChecked(int row, bool checked);
    int selectedRow() const;
    // Selects a row (or none for -1) without it counting as the user's choice.
    void selectFromCode(int row);

signals:
    // The user clicked an item or moved the selection with the keyboard.
    void userSelected();
    void backspacePressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateItemSizes();
    QSize ItemSize() const;
    bool fromCode_ = false;
    int rowAtPress_ = -2;
};

}  // namespace fv
