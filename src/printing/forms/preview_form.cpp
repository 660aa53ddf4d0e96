/*
 * Builds the preview dialog and keeps its controls in step with the sheet view. Buttons,
 * shortcuts, the page field and the thumbnails ask the view to move or zoom; its CurrentChanged
 * and ZoomChanged signals lead to ShowCurrent and ShowZoom, which refresh the field, the
 * thumbnails, the zoom label and the checked buttons. The current sheet, the fit and the column
 * count are read from the view, not stored in the form. Print and Save as PDF pass through Run,
 * which disables controls and shortcuts for the length of the command. A failure in the view
 * closes the dialog, and ShowPreview throws it afterwards.
 */
#include "printing/forms/preview_form.hpp"

#include "platform/widgets/work_progress.hpp"
#include "printing/forms/preview_sheets.hpp"
#include "printing/forms/sheet_view.hpp"

#include <QBoxLayout>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace fv {

namespace {

// Zooming out passes the reciprocal, 1 / 1.25 = 0.8, so the factors of one step in and one step
// out multiply to 1.
constexpr double kZoomStep = 1.25;

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// The accessible name is a copy of the label without the mnemonic mark and the dots: "Save as
// P&DF..." is announced as "Save as PDF". The button is made a direct child of the form, which Run
// counts on when it gathers the controls to disable.
QToolButton* TPreviewForm::Button(const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(QString(text).remove('&').remove("..."));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The sheets are held by reference here and handed on to the view and the thumbnails, so they must
// outlive the form. The first fit is set after the signals are connected, so that the changes it
// causes reach the form.
TPreviewForm::TPreviewForm(PreviewSheets& sheets, Commands commands, QWidget* parent)
    : QDialog(parent), sheets_(sheets), commands_(std::move(commands))
{
    setObjectName("PrintPreview");
    setWindowTitle("Furlview Print Preview");
    setAccessibleName("Print preview");
    const int count = static_cast<int>(sheets.Count());

    QToolButton* print = Button("PreviewPrint", "&Print...", "Print on the current printer (Ctrl+P)");
    QToolButton* save = Button("PreviewSavePdf", "Save as P&DF...", "Save as PDF (Ctrl+S)");
    QToolButton* first = Button("PreviewFirst", "First", "First page (Home)");
    QToolButton* previous = Button("PreviewPrevious", "Previous", "Previous page (Page Up)");
    page_ = new QSpinBox(this);
    page_->setObjectName("PreviewPage");
    page_->setAccessibleName("Page");
    // The line edit inside the spin box is a widget of its own and takes a name of its own.
    if (auto* field = page_->findChild<QLineEdit*>())
        field->setAccessibleName("Page");
    page_->setToolTip("Go to page: type its number and Enter");
    // A job without sheets gives a count of 0; the maximum is then held at 1 so that the range
    // stays valid, and the field is disabled below.
    page_->setRange(1, std::max(1, count));
    page_->setPrefix("Page ");
    page_->setSuffix(QStringLiteral(" of %1").arg(QLocale().toString(count)));
    // valueChanged then waits for Enter or the loss of focus; otherwise typing 12 would go to page
    // 1 on the way.
    page_->setKeyboardTracking(false);
    page_->setGroupSeparatorShown(true);
    page_->setEnabled(count > 0);
    QToolButton* next = Button("PreviewNext", "Next", "Next page (Page Down)");
    QToolButton* last = Button("PreviewLast", "Last", "Last page (End)");
    fitWidth_ = Button("PreviewFitWidth", "Fit &width", "The sheets as wide as the window");
    fitPage_ = Button("PreviewFitPage", "Fit pa&ge", "A whole sheet in the window");
    QToolButton* zoomOut = Button("PreviewZoomOut", "Zoom out", "Zoom out (Ctrl+minus)");
    zoom_ = new QLabel(this);
    zoom_->setObjectName("PreviewZoom");
    zoom_->setMinimumWidth(zoom_->fontMetrics().horizontalAdvance("800 %") + 8);
    zoom_->setAlignment(Qt::AlignCenter);
    QToolButton* zoomIn = Button("PreviewZoomIn", "Zoom in", "Zoom in (Ctrl+plus)");
    onePage_ = Button("PreviewOnePage", "&One page", "One page at a time");
    twoPages_ = Button("PreviewTwoPages", "&Two pages", "Two pages side by side");
    QToolButton* close = Button("PreviewClose", "&Close", "Close the preview (Escape)");
    for (QToolButton* choice : {fitWidth_, fitPage_, onePage_, twoPages_})
        choice->setCheckable(true);

    view_ = new SheetView(sheets, this);
    thumbnails_ = new SheetThumbnails(sheets, this);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    for (QWidget* control : std::vector<QWidget*>{print, save, Separator(this), first, previous, page_, next, last,
                                                  Separator(this), fitWidth_, fitPage_, zoomOut, zoom_, zoomIn,
                                                  Separator(this), onePage_, twoPages_})
        bar->addWidget(control);
    bar->addStretch(1);
    bar->addWidget(close);
    auto* room = new QHBoxLayout;
    room->setSpacing(6);
    room->addWidget(thumbnails_);
    room->addWidget(view_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(room, 1);
    // Tab goes along the bar, then to the thumbnails and the sheets.
    setTabOrder(twoPages_, close);
    setTabOrder(close, thumbnails_);
    setTabOrder(thumbnails_, view_);

    connect(print, &QToolButton::clicked, this, [this] { Run(commands_.print); });
    connect(save, &QToolButton::clicked, this, [this] { Run(commands_.savePdf); });
    connect(first, &QToolButton::clicked, this, [this] { GoTo(0); });
    // Count() is one past the last sheet; GoTo brings it down to the last one.
    connect(last, &QToolButton::clicked, this, [this] { GoTo(sheets_.Count()); });
    connect(previous, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(next, &QToolButton::clicked, this, [this] { Step(1); });
    // Pages are counted from 1 and sheets from 0: page 5 asks for sheet 4.
    connect(page_, &QSpinBox::valueChanged, this, [this](int value) { GoTo(static_cast<std::size_t>(value - 1)); });
    connect(fitWidth_, &QToolButton::clicked, this, [this] { view_->SetFit(SheetView::Fit::Width); });
    connect(fitPage_, &QToolButton::clicked, this, [this] { view_->SetFit(SheetView::Fit::Page); });
    connect(zoomIn, &QToolButton::clicked, this, [this] { view_->ZoomBy(kZoomStep); });
    connect(zoomOut, &QToolButton::clicked, this, [this] { view_->ZoomBy(1 / kZoomStep); });
    // The click has already toggled the checkable button, so clicking the choice in force would
    // leave it unchecked; ShowZoom sets both marks again from the view's column count.
    connect(onePage_, &QToolButton::clicked, this, [this] { view_->SetColumns(1); ShowZoom(); });
    connect(twoPages_, &QToolButton::clicked, this, [this] { view_->SetColumns(2); ShowZoom(); });
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(view_, &SheetView::CurrentChanged, this, &TPreviewForm::ShowCurrent);
    connect(view_, &SheetView::ZoomChanged, this, &TPreviewForm::ShowZoom);
    // Rejecting ends exec() in ShowPreview, which then looks for the failure in the view.
    connect(view_, &SheetView::Failed, this, &QDialog::reject);
    connect(thumbnails_, &SheetThumbnails::Chosen, this, [this](int sheet) { GoTo(static_cast<std::size_t>(sheet)); });

    // Each shortcut is a child of the form: it works whichever control has the focus, and Run can
    // find it. Escape needs none, as QDialog rejects on that key itself.
    auto key = [this](const QKeySequence& keys, auto&& act) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, act);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { Step(1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { Step(-1); });
    key(QKeySequence(Qt::Key_Home), [this] { GoTo(0); });
    key(QKeySequence(Qt::Key_End), [this] { GoTo(sheets_.Count()); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { view_->ZoomBy(kZoomStep); });
    // Where plus is typed as Shift with the equals key, this lets Ctrl with that key zoom in
    // without Shift.
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { view_->ZoomBy(kZoomStep); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { view_->ZoomBy(1 / kZoomStep); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Run(commands_.print); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Run(commands_.savePdf); });

    // A good part of the screen, the whole sheet in view.
    const QRect screen = (parent ? parent->screen() : QWidget::screen())->availableGeometry();
    // On an available area of 1366 by 728 this gives 1229 by 655; on 1920 by 1040 the width stops
    // at 1280 and the height is 936.
    resize(std::min(1280, screen.width() * 9 / 10), std::min(980, screen.height() * 9 / 10));
    view_->SetFit(SheetView::Fit::Page);
    ShowCurrent(0);
    ShowZoom();
    view_->setFocus();
}

void TPreviewForm::GoTo(std::size_t sheet)
{
    // Without sheets, Count() - 1 would wrap round to the largest std::size_t and the clamp below
    // would let any number through.
    if (sheets_.Count() == 0)
        return;
    view_->GoTo(std::min(sheet, sheets_.Count() - 1));
}

// Rows down (or up) from the sheet looked at: the next page, or the next two.
void TPreviewForm::Step(int rows)
{
    // Signed numbers, as a step up from the first row gives row -1, which is then held at 0. With
    // two columns, sheet 5 is in row 2, so a step down goes to row 3 and sheet 6, the first of
    // that row. A step past the end is clamped by GoTo.
    const long long columns = view_->Columns();
    const long long row = static_cast<long long>(view_->Current()) / columns + rows;
    GoTo(static_cast<std::size_t>(std::max(0LL, row * columns)));
}

void TPreviewForm::ShowCurrent(int sheet)
{
    {
        // Unblocked, setValue would emit valueChanged and send the view to the sheet it has just
        // reported.
        const QSignalBlocker quiet(page_);
        page_->setValue(sheet + 1);
    }
    thumbnails_->SetCurrent(static_cast<std::size_t>(sheet));
    // text() includes the prefix and the suffix, so the description reads like "Page 3 of 12".
    view_->setAccessibleDescription(page_->text());
}

// Reads everything from the view, a zoom of 1.25 showing as "125 %". setChecked does not emit
// clicked, so marking the buttons here does not run their handlers again.
void TPreviewForm::ShowZoom()
{
    zoom_->setText(QStringLiteral("%1 %").arg(std::lround(view_->Zoom() * 100)));
    zoom_->setAccessibleName("Zoom " + zoom_->text());
    fitWidth_->setChecked(view_->fit() == SheetView::Fit::Width);
    fitPage_->setChecked(view_->fit() == SheetView::Fit::Page);
    onePage_->setChecked(view_->Columns() == 1);
    twoPages_->setChecked(view_->Columns() == 2);
}

// A command of the preview's runs with its controls resting, so that no
// second one starts inside it.
void TPreviewForm::Run(const std::function<void(QWidget*)>& command)
{
    if (!command)
        return;
    // The list is taken before the command starts, so a prompt the command opens over this window
    // is not among the widgets disabled.
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const DisabledMeanwhile resting({controls.begin(), controls.end()}, {});
    // Shortcuts are not widgets, so the list above misses them and they are switched off
    // separately. The destructor switches them on again also when the command leaves by an
    // exception. It enables every shortcut it was given, whatever its state before, so one meant
    // to stay off would come back on.
    struct KeysResting {
        QList<QShortcut*> keys;
        explicit KeysResting(QList<QShortcut*> all) : keys(std::move(all))
        {
            for (QShortcut* key : keys)
                key->setEnabled(false);
        }
        ~KeysResting()
        {
            for (QShortcut* key : keys)
                key->setEnabled(true);
        }
    } keys(findChildren<QShortcut*>());
    command(this);
}

void ShowPreview(QWidget* parent, PreviewSheets& sheets, TPreviewForm::Commands commands, Progress& progress)
{
    TPreviewForm preview(sheets, std::move(commands), parent);
    progress.Pause();
    preview.exec();
    // Thrown here, after exec() has returned, because an exception must not travel through Qt's
    // event loop.
    if (preview.View().Failure())
        throw std::runtime_error(*preview.View().Failure());
}

}  // namespace fv
