/*
 * Asks the user which track groups and report kinds to list and how many performance lines to
 * keep. The constructor builds the widgets; Ask then loads them from the settings with Fill, runs
 * the modal loop and, on OK, has Choice read them back. Rows hold no letter of their own: both
 * lists are matched by position to KindsInUse and TrackEntries, so filling and reading must walk
 * those tables in the same order. The maximum differs from the check marks in that each click of
 * the up-down writes it to the shared settings.
 */
#include "browser/options/forms/options_form.hpp"

#include "state/report_kinds.hpp"
#include "state/run_state.hpp"
#include "platform/widgets/up_down.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <vector>

namespace fv {

namespace {

// Used both for each kind's row and for the height of the whole list, so the two stay in step: 10
// kinds would give 10 * 23 + 6 = 236 pixels.
constexpr int kKindRowHeight = 23;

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

// The item belongs to no list yet; the caller must add it to one, which then owns it. The check
// state is set even though it is unchecked, because Qt draws a check box only for an item that has
// a state.
QListWidgetItem* CheckItem(const QString& text, int height)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setSizeHint(QSize(0, height));
    return item;
}

// A row the list does not have counts as unchecked.
bool IsChecked(const QListWidget* list, int row)
{
    return list->item(row) && list->item(row)->checkState() == Qt::Checked;
}

}  // namespace

TOptionsForm::TOptionsForm(RunState& state, QWidget* parent) : QDialog(parent), state_(state)
{
    setObjectName("OptionsForm");
    setWindowTitle("Options");

    TrackOptions = CheckList(this, "TrackOptions");
    TrackOptions->setFixedSize(240, 394);
    TrackOptions->setAccessibleName("Track groups");
    TrackOptions->setAccessibleDescription("Space checks or unchecks the group.");
    CheckAllTracks = new QPushButton("Chec&k All", this);
    CheckAllTracks->setObjectName("CheckAllTracks");
    ClearAllTracks = new QPushButton("Clea&r All", this);
    ClearAllTracks->setObjectName("ClearAllTracks");
    ReportOptions = CheckList(this, "ReportOptions");
    // A row of 23 pixels for every kind, each in view.
    const std::span<const ReportKind> kinds = KindsInUse();
    ReportOptions->setFixedSize(200, static_cast<int>(kinds.size()) * kKindRowHeight + 6);
    ReportOptions->setAccessibleName("Report kinds");
    ReportOptions->setAccessibleDescription("Space checks or unchecks the kind.");
    // The kind rows are made only here, in table order; Fill later changes just their marks by
    // index.
    for (const ReportKind& kind : kinds)
        ReportOptions->addItem(CheckItem(
            QString::fromLatin1(kind.optionText.data(), static_cast<qsizetype>(kind.optionText.size())), kKindRowHeight));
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
    emaxupdown->setAccessibleName("Maximum performance lines");
    emaxupdown->setAccessibleDescription("Up and Down change the number.");
    OptionsOk = new QPushButton("OK", this);
    OptionsOk->setObjectName("OptionsOk");
    // Enter is OK wherever the focus is; Check All and Clear All take Space.
    OptionsOk->setDefault(true);
    // A push button in a QDialog is auto-default and would take Enter while it has the focus.
    CheckAllTracks->setAutoDefault(false);
    ClearAllTracks->setAutoDefault(false);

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

// Runs while the dialog is still open, so from the first click the settings hold the new maximum
// and no longer the one the dialog opened with.
void TOptionsForm::emaxupdownClick()
{
    state_.settings.EMax = static_cast<std::uint16_t>(emaxupdown->position());
    emaxpanel->setText(QString::number(state_.settings.EMax));
}

void TOptionsForm::OptionsOkClick()
{
    accept();
}

void TOptionsForm::CheckAllTracksClick()
{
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
    const std::span<const ReportKind> kinds = KindsInUse();
    // ReportKinds is a string of kind letters; a kind is checked when its letter occurs anywhere
    // in it, whatever the order.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        ReportOptions->item(static_cast<int>(i))
            ->setCheckState(s.ReportKinds.find(kinds[i].letter) != std::string::npos ? Qt::Checked : Qt::Unchecked);
    // Unlike the kind rows, the track rows are deleted and made anew at each opening, which keeps
    // them in step with TrackEntries.
    TrackOptions->clear();
    for (std::string_view entry : TrackEntries()) {
        QListWidgetItem* item = CheckItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())), 15);
        for (char c : s.TrackLetters) {
            // An entry is matched by a letter in brackets at its very start: with TrackLetters
            // "AC", entries beginning "(A)" and "(C)" are checked and one beginning "(B)" is not.
            // The size test comes first so that a shorter entry is never indexed past its end.
            if (entry.size() >= 3 && entry[0] == '(' && entry[1] == c && entry[2] == ')')
                item->setCheckState(Qt::Checked);
        }
        TrackOptions->addItem(item);
    }
    emaxupdown->setPosition(s.EMax);
    emaxpanel->setText(QString::number(s.EMax));
}

std::optional<OptionsChoice> TOptionsForm::Ask()
{
    Fill();
    // Must be read before exec, since emaxupdownClick overwrites the setting. Opened at 7 and
    // clicked up to 9, the settings already say 9 on OK, and only this copy still says 7.
    const std::uint16_t openedWith = state_.settings.EMax;
    // Shown centred on the main window, inside its screen.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return Choice(openedWith);
}

OptionsChoice TOptionsForm::Choice(std::uint16_t openedWithEMax) const
{
    OptionsChoice choice;
    const std::span<const ReportKind> kinds = KindsInUse();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (IsChecked(ReportOptions, static_cast<int>(i)))
            choice.reportKinds.push_back(kinds[i].letter);
    }
    std::vector<std::string_view> entries = TrackEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Row i was made from entry i by Fill, and the letter is the character after the opening
        // bracket. Once kSettingsTextLength letters are taken, further checked groups are not
        // added.
        if (IsChecked(TrackOptions, static_cast<int>(i)) && choice.trackLetters.size() < kSettingsTextLength)
            choice.trackLetters.push_back(entries[i][1]);
    }
    choice.eMax = static_cast<std::uint16_t>(emaxupdown->position());
    choice.openedWithEMax = openedWithEMax;
    return choice;
}

}  // namespace fv
