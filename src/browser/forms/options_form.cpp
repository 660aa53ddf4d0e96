/*
 * Runs a modal dialog that sets which tracks and report kinds the report list shows and the
 * performance-line maximum. Run drives it: Fill loads the boxes from the shared settings, exec
 * waits for the user, and only an accepted dialog reaches Apply, which stores the choices, has the
 * main form rebuild its list and then restores marks and selection. The check boxes hold their
 * choices until then, but the maximum goes into the settings at each click of its arrows. Fill and
 * Apply pair list rows with table entries by index, so both must see the same order.
 */
#include "browser/forms/options_form.hpp"

#include "state/run_state.hpp"
#include "browser/forms/main_form.hpp"
#include "browser/forms/report_list.hpp"
#include "intake/catalogue.hpp"
#include "platform/widgets/up_down.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace fv {

namespace {

constexpr int kTrackTableRoom = 26;
// Marks are carried over a rebuild for at most this many rows of the old list.
constexpr std::size_t kSnapshotSize = 512;
// Box i stands for letter i of kReportKindLetters, so the two arrays must keep the same order and
// length.
const char* const kReportKindItems[] = {"(A)  Furlview-A", "(X)  Main Track", "(E)  Performances", "(B)  Furlview-B"};
constexpr char kReportKindLetters[] = {'A', 'X', 'E', 'B'};

QListWidget* CheckList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    list->setFont(font);
    list->setUniformItemSizes(true);
    return list;
}

QListWidgetItem* CheckItem(const QString& text, int height)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // An item shows a check box only once it has a check state, so the flag above is not enough.
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, height));
    return item;
}

// A row that does not exist counts as unchecked.
bool IsChecked(const QListWidget* list, int row)
{
    return list->item(row) && list->item(row)->checkState() == Qt::Checked;
}

// The entries of the track-group table, in order, up to the first empty one.
std::vector<std::string_view> TrackEntries()
{
    std::vector<std::string_view> entries;
    for (std::size_t i = 0; i < TrackGroups.size() && i < kTrackTableRoom; ++i) {
        if (TrackGroups[i].empty())
            break;
        // These are views into the table, not copies of its text.
        entries.push_back(TrackGroups[i]);
    }
    return entries;
}

}  // namespace

TOptionsForm::TOptionsForm(RunState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName("OptionsForm");
    setWindowTitle("Options");

    TrackOptions = CheckList(this, "TrackOptions");
    // Holds 26 rows of 15 pixels, 390 in all, plus 4 more.
    TrackOptions->setFixedSize(240, 394);
    CheckAllTracks = new QPushButton("Chec&k All", this);
    CheckAllTracks->setObjectName("CheckAllTracks");
    ClearAllTracks = new QPushButton("Clea&r All", this);
    ClearAllTracks->setObjectName("ClearAllTracks");
    ReportOptions = CheckList(this, "ReportOptions");
    ReportOptions->setFixedSize(200, 4 * 23 + 6);
    for (const char* text : kReportKindItems)
        ReportOptions->addItem(CheckItem(text, 23));
    emaxlabel = new QLabel("Maximum performance lines =  ", this);
    emaxlabel->setObjectName("emaxlabel");
    emaxpanel = new QLabel(this);
    emaxpanel->setObjectName("emaxpanel");
    emaxpanel->setFrameShape(QFrame::Panel);
    emaxpanel->setFrameShadow(QFrame::Sunken);
    emaxpanel->setAlignment(Qt::AlignCenter);
    emaxpanel->setFixedSize(32, 22);
    emaxupdown = new UpDown(this);
    emaxupdown->setObjectName("emaxupdown");
    emaxupdown->setRange(1, 14);
    emaxupdown->setIncrement(1);
    emaxupdown->setWrap(false);
    emaxupdown->setFixedSize(16, 22);
    OptionsOk = new QPushButton("OK", this);
    OptionsOk->setObjectName("OptionsOk");

    auto* grid = new QGridLayout(this);
    grid->addWidget(TrackOptions, 0, 0, 4, 2);
    grid->addWidget(CheckAllTracks, 4, 0);
    grid->addWidget(ClearAllTracks, 4, 1);
    grid->addWidget(ReportOptions, 0, 2, 1, 3);
    grid->addWidget(emaxlabel, 1, 2);
    grid->addWidget(emaxpanel, 1, 3);
    grid->addWidget(emaxupdown, 1, 4);
    grid->addWidget(OptionsOk, 4, 2, 1, 3);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(emaxupdown, &UpDown::clicked, this, &TOptionsForm::emaxupdownClick);
    connect(OptionsOk, &QPushButton::clicked, this, &TOptionsForm::OptionsOkClick);
    connect(CheckAllTracks, &QPushButton::clicked, this, &TOptionsForm::CheckAllTracksClick);
    connect(ClearAllTracks, &QPushButton::clicked, this, &TOptionsForm::ClearAllTracksClick);
}

void TOptionsForm::emaxupdownClick()
{
    // Stored at once, not on OK, which is why Run notes the old maximum before the dialog opens.
    state_.settings.EMax = static_cast<std::uint16_t>(emaxupdown->position());
    emaxpanel->setText(QString::number(state_.settings.EMax));
}

void TOptionsForm::OptionsOkClick()
{
    accept();
}

void TOptionsForm::CheckAllTracksClick()
{
    // Changes the boxes only; TrackLetters follows in Apply.
    for (int row = 0; row < TrackOptions->count(); ++row)
        TrackOptions->item(row)->setCheckState(Qt::Checked);
}

void TOptionsForm::ClearAllTracksClick()
{
    for (int row = 0; row < TrackOptions->count(); ++row)
        TrackOptions->item(row)->setCheckState(Qt::Unchecked);
}

void TOptionsForm::Fill()
{
    const Settings& s = state_.settings;
    for (int i = 0; i < 4; ++i)
        ReportOptions->item(i)->setCheckState(s.ReportKinds.find(kReportKindLetters[i]) != std::string::npos
                                                  ? Qt::Checked
                                                  : Qt::Unchecked);
    // The track rows are rebuilt at each opening, so marks from an earlier run of the dialog do
    // not linger.
    TrackOptions->clear();
    for (std::string_view entry : TrackEntries()) {
        QListWidgetItem* item = CheckItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())), 15);
        for (char c : s.TrackLetters) {
            // An entry is matched by its opening "(c)": the letter A checks an entry that starts
            // with "(A)". Entries shorter than three characters stay unchecked.
            if (entry.size() >= 3 && entry[0] == '(' && entry[1] == c && entry[2] == ')')
                item->setCheckState(Qt::Checked);
        }
        TrackOptions->addItem(item);
    }
    emaxupdown->setPosition(s.EMax);
    emaxpanel->setText(QString::number(s.EMax));
}

void TOptionsForm::Run(TMainForm& form)
{
    Fill();
    // Must be read before exec, since the arrows overwrite EMax while the dialog is open.
    std::uint16_t oldMaximum = state_.settings.EMax;
    if (parentWidget())
        move(parentWidget()->geometry().center() - QPoint(sizeHint().width() / 2, sizeHint().height() / 2));
    if (exec() != QDialog::Accepted)
        return;
    Apply(form, oldMaximum);
}

void TOptionsForm::Apply(TMainForm& form, std::uint16_t oldMaximum)
{
    ReportList& list = form.reportList();
    Settings& s = state_.settings;

    // The selection is remembered by text because a rebuild can move a report to another row or
    // drop it.
    int selected = list.selectedRow();
    std::string remembered = selected >= 0 ? list.itemText(selected) : std::string();

    s.ReportKinds.clear();
    // Letters are stored in box order, whatever the order of clicking: X and B checked give "XB".
    for (int i = 0; i < 4; ++i) {
        if (IsChecked(ReportOptions, i))
            s.ReportKinds.push_back(kReportKindLetters[i]);
    }
    s.TrackLetters.clear();
    std::vector<std::string_view> entries = TrackEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Row i of the list was filled from entry i, whose letter stands between the parentheses.
        // Once kSettingsTextLength letters are stored, further checked tracks are left out.
        if (IsChecked(TrackOptions, static_cast<int>(i)) && s.TrackLetters.size() < kSettingsTextLength)
            s.TrackLetters.push_back(entries[i][1]);
    }
    s.EMax = static_cast<std::uint16_t>(emaxupdown->position());
    // Compares the end values only: going from 5 to 8 sets the flag, going to 8 and back to 5 does
    // not.
    s.RelimitPending = s.EMax != oldMaximum;

    // Taken before the rebuild, which replaces the rows and their marks.
    std::vector<CatalogueItem> snapshot = list.Items();
    if (snapshot.size() > kSnapshotSize)
        snapshot.resize(kSnapshotSize);

    form.RebuildReportList();

    // Rows are matched by text. A name found twice in the snapshot ends with its last mark, and a
    // row with no match keeps the mark the rebuild gave it.
    for (int row = 0; row < list.itemCount(); ++row) {
        std::string text = list.itemText(row);
        for (const CatalogueItem& old : snapshot) {
            if (old.text == text)
                list.setChecked(row, old.checked);
        }
    }
    // Without a match the selection stays as the rebuild left it; with several, the last matching
    // row wins.
    for (int row = 0; row < list.itemCount(); ++row) {
        if (list.itemText(row) == remembered)
            list.selectFromCode(row);
    }
    // selectFromCode keeps the list from emitting userSelected, so the viewer has to be updated
    // here. With no row selected it gets an empty name.
    int now = list.selectedRow();
    form.ShowInViewer(now >= 0 ? list.itemText(now) : std::string());
    list.setFocus();
}

}  // namespace fv
