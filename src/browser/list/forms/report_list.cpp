#include "browser/list/forms/report_list.hpp"

#include "platform/widgets/colours.hpp"
#include "platform/widgets/qt_text.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

namespace fv {

namespace {

const QColor kReportNameColour(0, 0, 128);  // navy, on a light theme

// One row of the list to screen readers: a report reads its name and whether
// it is checked; a spacer row is hidden from them (it still takes the
// selection, as a click on it does).
class ReportRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ReportRowAccessible(ReportList* list, int row) : list_(list), row_(row) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    bool isValid() const override { return list_ && row_ < list_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return QString();
        return list_->item(row_)->text();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect place = list_->visualItemRect(list_->item(row_));
        return QRect(list_->viewport()->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QListWidgetItem* item = list_->item(row_);
        const bool spacer = item->text().isEmpty();
        state.invisible = spacer;
        state.offscreen = !list_->viewport()->rect().intersects(list_->visualItemRect(item));
        state.focusable = true;
        state.selectable = true;
        state.selected = list_->currentRow() == row_;
        state.focused = state.selected && list_->hasFocus();
        state.checkable = !spacer;
        state.checked = !spacer && item->checkState() == Qt::Checked;
        return state;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        QStringList names{pressAction()};
        if (!list_->item(row_)->text().isEmpty())
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        QListWidgetItem* item = list_->item(row_);
        if (name == pressAction())
            list_->setCurrentItem(item);  // as the user's own choice
        else if (name == toggleAction() && !item->text().isEmpty())
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList keyBindingsForAction(const QString& name) const override
    {
        return name == toggleAction() ? QStringList{QStringLiteral("Space")} : QStringList{};
    }

private:
    QPointer<ReportList> list_;
    int row_;
};

// The list to screen readers: its rows, one child each, in list order (the
// index of a row is its position, as the list's own focus and selection
// events give it).
class ReportListAccessible : public QAccessibleWidget {
public:
    explicit ReportListAccessible(ReportList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ReportListAccessible() override
    {
        for (QAccessible::Id id : std::as_const(rows_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= list()->count())
            return nullptr;
        if (const auto at = rows_.constFind(index); at != rows_.constEnd())
            return QAccessible::accessibleInterface(*at);
        auto* row = new ReportRowAccessible(list(), index);
        rows_.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto at = rows_.constBegin(); at != rows_.constEnd(); ++at)
            if (QAccessible::accessibleInterface(at.value()) == child)
                return at.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QListWidgetItem* item = list()->itemAt(local);
        return item ? child(list()->row(item)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return list()->hasFocus() && list()->currentRow() >= 0 ? child(list()->currentRow()) : nullptr;
    }

private:
    ReportList* list() const { return static_cast<ReportList*>(widget()); }
    mutable QHash<int, QAccessible::Id> rows_;
};

QAccessibleInterface* ReportListFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String("fv::ReportList"))
        return new ReportListAccessible(static_cast<ReportList*>(object));
    return nullptr;
}

}  // namespace

ReportList::ReportList(QWidget* parent) : QListWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(ReportListFactory), true);
    (void)factoryInstalled;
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
    // Navy report names where they read on the list's background; in a dark
    // theme the theme's own text colour.
    FollowPalette(this, [this] {
        const QPalette theme = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
        QPalette pal = palette();
        pal.setColor(QPalette::Text,
                     ReadableOn(pal.color(QPalette::Base), kReportNameColour, theme.color(QPalette::Text)));
        setPalette(pal);
    });

    // A mark set or cleared is told to screen readers.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        event.setChild(row(item));
        QAccessible::updateAccessibility(&event);
    });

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
