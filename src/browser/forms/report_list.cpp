#include "browser/forms/report_list.hpp"

#include "platform/widgets/qt_text.hpp"

#include <QKeyEvent>
#include <QScrollBar>

namespace fv {

ReportList::ReportList(QWidget* parent) : QListWidget(parent)
{
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Fixed);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setSpacing(0);

    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    font.setPixelSize(13);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(pal);

    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!fromCode_)
            emit userSelected();
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on the item already selected moves no selection but still
        // shows its report.
        if (row(item) == rowAtPress_)
            emit userSelected();
    });
}

// Every item is half the view wide and one row high, so two columns of
// exactly 15 rows fill the view.
QSize ReportList::ItemSize() const
{
    return QSize(viewport()->width() / 2, kReportItemHeight);
}

void ReportList::UpdateItemSizes()
{
    QSize size = ItemSize();
    for (int r = 0; r < count(); ++r)
        item(r)->setSizeHint(size);
}

void ReportList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    UpdateItemSizes();
}

void ReportList::Fill(const Catalogue& catalogue)
{
    fromCode_ = true;
    clear();
    for (const ReportRow& entry : catalogue.items) {
        auto* item = new QListWidgetItem(Cp437ToQString(entry.name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(ItemSize());
        addItem(item);
    }
    fromCode_ = false;
    selectFromCode(catalogue.selected);
}

std::string ReportList::itemText(int r) const
{
    const QListWidgetItem* it = item(r);
    return it ? QStringToCp437(it->text()) : std::string();
}

bool ReportList::isChecked(int r) const
{
    const QListWidgetItem* it = item(r);
    return it && it->checkState() == Qt::Checked;
}

std::vector<ReportRow> ReportList::Items() const
{
    std::vector<ReportRow> items;
    items.reserve(static_cast<std::size_t>(count()));
    for (int row = 0; row < count(); ++row)
        items.push_back({itemText(row), isChecked(row)});
    return items;
}

int ReportList::RowOf(const std::string& name) const
{
    for (int row = 0; row < count(); ++row)
        if (itemText(row) == name)
            return row;
    return -1;
}

void ReportList::Refill(const Catalogue& catalogue)
{
    // The marks are looked up among this many rows of the old list.
    constexpr std::size_t kRememberedRows = 512;
    const int selected = selectedRow();
    const std::string remembered = selected >= 0 ? itemText(selected) : std::string();
    std::vector<ReportRow> before = Items();
    if (before.size() > kRememberedRows)
        before.resize(kRememberedRows);

    Fill(catalogue);
    // A name listed twice before gives its last mark.
    for (int row = 0; row < count(); ++row) {
        const std::string name = itemText(row);
        for (const ReportRow& old : before)
            if (old.name == name)
                setChecked(row, old.checked);
    }
    for (int row = 0; row < count(); ++row)
        if (itemText(row) == remembered)
            selectFromCode(row);
}

void ReportList::setChecked(int r, bool checked)
{
    if (QListWidgetItem* it = item(r))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

int ReportList::selectedRow() const
{
    // The current row is the selection of this single-selection list (and is
    // already up to date when the selection-change signal arrives).
    return currentRow();
}

void ReportList::selectFromCode(int r)
{
    fromCode_ = true;
    if (r < 0 || r >= count()) {
        setCurrentRow(-1);
    } else {
        setCurrentRow(r);
    }
    fromCode_ = false;
}

void ReportList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        emit backspacePressed();
        // The key is not consumed: the list's own handling follows.
    }
    QListWidget::keyPressEvent(event);
}

void ReportList::mousePressEvent(QMouseEvent* event)
{
    rowAtPress_ = currentRow();
    QListWidget::mousePressEvent(event);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    // A click on an item's check box toggles its mark and, like any click on
    // an item, selects it (which shows its report).
    QListWidgetItem* clicked = itemAt(event->position().toPoint());
    if (clicked && clicked != currentItem())
        setCurrentItem(clicked);
}

}  // namespace fv
