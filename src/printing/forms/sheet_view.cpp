/*
 * Shows the sheets of a preview in a scrolling view, one or two to a row, and as a list of
 * thumbnails, both painting from a PreviewSheets held by reference. In the view, Relayout turns
 * the fit, the columns and the viewport's size into scale_ and the scroll ranges, and current_
 * moves with GoTo and with scrolling. Each paint draws the rows in sight and then has the
 * following ones laid out from the event loop, a sheet a turn; the thumbnails are made in the same
 * piecemeal way. A sheet that fails to paint sets failure_, which stops further drawing in the
 * view and is signalled after the paint.
 */
#include "printing/forms/sheet_view.hpp"

#include "platform/core/progress.hpp"
#include "printing/forms/preview_sheets.hpp"

#include <QAbstractListModel>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <map>
#include <set>

namespace fv {

namespace {

// Space around and between the sheets, in screen pixels.
constexpr int kGap = 14;
// The zooms a user may choose, as parts of the true size.
constexpr double kZoomMin = 0.1;
// ZoomBy alone clamps to these limits; a scale fitted in Relayout may lie outside them.
constexpr double kZoomMax = 8;
// The sheets laid out ahead of those in sight, for paging on without a wait.
constexpr std::size_t kRowsAhead = 2;

// The paper's edge and its shadow on the view's background.
void DrawPaperEdge(QPainter& painter, const QRect& paper)
{
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 60));
    painter.setPen(QColor(96, 96, 96));
    // An outline reaches one past a QRect's last column and row, so only the left and top are
    // moved out: paper covering 10 to 19 gets its lines at 9 and 20.
    painter.drawRect(paper.adjusted(-1, -1, 0, 0));
}

}  // namespace

SheetView::SheetView(PreviewSheets& sheets, QWidget* parent) : QAbstractScrollArea(parent), sheets_(sheets)
{
    setObjectName("PreviewSheets");
    setAccessibleName("Sheets");
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(48);
    horizontalScrollBar()->setSingleStep(48);
}

// Screen pixels to one sheet pixel at the paper's real size: a 96 dpi screen and sheets at 600
// give 0.16. Zoom measures scale_ against it, so a scale_ of 0.08 would be half size.
double SheetView::TrueScale() const
{
    return logicalDpiX() / static_cast<double>(sheets_.Resolution());
}

double SheetView::Zoom() const
{
    return scale_ / TrueScale();
}

QSize SheetView::SheetSize() const
{
    const QSize paper = sheets_.PaperPixels();
    return QSize(std::max(1, static_cast<int>(std::lround(paper.width() * scale_))),
                 std::max(1, static_cast<int>(std::lround(paper.height() * scale_))));
}

// At least 15, a sheet of one pixel and the gap of 14, so the divisions by it never meet zero.
int SheetView::RowHeight() const
{
    return SheetSize().height() + kGap;
}

// The order matters: SheetSize and RowHeight read scale_, so it is settled first, and a scroll bar
// clamps its value to its range, so the ranges come before the value. With Fit::Free scale_ is
// left as ZoomBy set it.
void SheetView::Relayout()
{
    const QSize paper = sheets_.PaperPixels();
    const QSize room = viewport()->size();
    // Two columns in a viewport 1042 wide have three gaps of 14, which leaves 1000; for paper 2500
    // wide the scale is 1000 / 5000 = 0.2. The lower bound keeps the scale positive when the gaps
    // alone fill the viewport.
    const double fitWidth = std::max(1e-3, (room.width() - (columns_ + 1) * kGap) / double(columns_ * paper.width()));
    if (fit_ == Fit::Width)
        scale_ = fitWidth;
    else if (fit_ == Fit::Page)
        scale_ = std::min(fitWidth, std::max(1e-3, (room.height() - 2 * kGap) / double(paper.height())));
    const QSize sheet = SheetSize();
    // Rounded up, so that a last row not full still counts: 5 sheets in two columns make (5 + 1) /
    // 2 = 3 rows.
    const std::size_t rows = (sheets_.Count() + static_cast<std::size_t>(columns_) - 1) / static_cast<std::size_t>(columns_);
    // Summed in 64 bits and capped below, because a scroll bar's range is an int.
    const long long height = static_cast<long long>(rows) * RowHeight() + kGap;
    const int contentWidth = columns_ * sheet.width() + (columns_ + 1) * kGap;
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<long long>(std::max(0LL, height - room.height()), INT32_MAX)));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - room.width()));
    // The sheet looked at stays at the top.
    const QSignalBlocker quiet(verticalScrollBar());
    verticalScrollBar()->setValue(static_cast<int>(current_ / static_cast<std::size_t>(columns_)) * RowHeight());
    viewport()->update();
    emit ZoomChanged();
}

// A number past the end goes to the last sheet, and an empty job is left alone. CurrentChanged is
// sent even when the sheet was current already.
void SheetView::GoTo(std::size_t sheet)
{
    if (sheets_.Count() == 0)
        return;
    sheet = std::min(sheet, sheets_.Count() - 1);
    const int row = static_cast<int>(sheet / static_cast<std::size_t>(columns_));
    current_ = sheet;
    {
        // Near the end the bar stops short of the row's top, and FollowScroll would then take an
        // earlier row for the current one. Blocking the bar's signals keeps scrollContentsBy from
        // running, hence the update by hand below.
        const QSignalBlocker quiet(verticalScrollBar());
        verticalScrollBar()->setValue(row * RowHeight());
    }
    viewport()->update();
    emit CurrentChanged(static_cast<int>(current_));
}

void SheetView::SetColumns(int columns)
{
    // Never 0, since the row arithmetic throughout divides by columns_.
    columns_ = std::clamp(columns, 1, 2);
    Relayout();
}

void SheetView::SetFit(Fit fit)
{
    fit_ = fit;
    Relayout();
}

void SheetView::ZoomBy(double factor)
{
    const double zoom = std::clamp(Zoom() * factor, kZoomMin, kZoomMax);
    // Relayout would replace the new scale at once if a fit were still in force.
    fit_ = Fit::Free;
    scale_ = zoom * TrueScale();
    Relayout();
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

// Neither moves the old pixels nor uses the distances: the whole viewport is repainted, and
// FollowScroll reads the bar's position itself.
void SheetView::scrollContentsBy(int, int)
{
    FollowScroll();
    viewport()->update();
}

// The sheet looked at follows a scroll: the first of the row whose top half
// is in sight at the top.
void SheetView::FollowScroll()
{
    const int rowHeight = RowHeight();
    // Half a row is added before dividing: with rows 1014 high, a position of 500 gives row 0 and
    // 600 gives row 1.
    const std::size_t row = static_cast<std::size_t>((verticalScrollBar()->value() + rowHeight / 2) / rowHeight);
    const std::size_t first = row * static_cast<std::size_t>(columns_);
    // Within the same row current_ stays, so the second sheet of a pair, once chosen, is not
    // replaced by the first.
    if (first / static_cast<std::size_t>(columns_) == current_ / static_cast<std::size_t>(columns_) || first >= sheets_.Count())
        return;
    current_ = first;
    emit CurrentChanged(static_cast<int>(current_));
}

void SheetView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The factors are reciprocals, so a step in and a step out return to the same zoom, unless
        // a limit cut one short.
        ZoomBy(event->angleDelta().y() > 0 ? 1.25 : 0.8);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void SheetView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    if (failure_)
        return;
    const QSize sheet = SheetSize();
    const int rowHeight = RowHeight();
    const int contentWidth = columns_ * sheet.width() + (columns_ + 1) * kGap;
    // Content narrower than the viewport is centred; wider content starts at 0 and is shifted by
    // the horizontal bar.
    const int left = std::max(0, (viewport()->width() - contentWidth) / 2) - horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const std::size_t firstRow = static_cast<std::size_t>(std::max(0, top - kGap) / rowHeight);
    const std::size_t count = sheets_.Count();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t row = firstRow;; ++row) {
        const int y = kGap + static_cast<int>(row) * rowHeight - top;
        if (y >= event->rect().bottom() || row * static_cast<std::size_t>(columns_) >= count)
            break;
        for (int column = 0; column < columns_; ++column) {
            const std::size_t number = row * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
            if (number >= count)
                break;
            const QRect paper(left + kGap + column * (sheet.width() + kGap), y, sheet.width(), sheet.height());
            if (!paper.intersects(event->rect()))
                continue;
            DrawPaperEdge(painter, paper);
            // Saved and restored around each sheet, or the translation and scale would add up from
            // one to the next. The scale lets Paint work in the sheet's own pixels.
            painter.save();
            painter.setClipRect(paper);
            painter.translate(paper.topLeft());
            painter.scale(scale_, scale_);
            try {
                sheets_.Paint(painter, number);
            } catch (const std::exception& e) {
                // Nothing may be thrown through the paint: the preview is
                // told, and closes.
                failure_ = e.what();
                painter.restore();
                // Sent from the event loop, so that whatever closes the preview does not do so
                // while this painter is still active.
                QTimer::singleShot(0, this, &SheetView::Failed);
                return;
            }
            painter.restore();
        }
    }
    // ahead_ stands for a turn already queued, so many paints in a row start only one.
    if (!ahead_) {
        ahead_ = true;
        QTimer::singleShot(0, this, &SheetView::LayOutAhead);
    }
}

// Lays out, one a turn of the event loop, the sheets of the next rows after
// those in sight, so that the next page shows at once.
void SheetView::LayOutAhead()
{
    ahead_ = false;
    if (failure_)
        return;
    const std::size_t columns = static_cast<std::size_t>(columns_);
    const std::size_t shownRows = static_cast<std::size_t>(viewport()->height() / RowHeight() + 1);
    const std::size_t first = (current_ / columns) * columns;
    // The extra row in shownRows covers one partly in sight: a viewport 900 high with rows of 400
    // counts 900 / 400 + 1 = 3, and two more ahead make 5 rows, or 10 sheets in two columns.
    const std::size_t end = std::min(sheets_.Count(), first + (shownRows + kRowsAhead) * columns);
    for (std::size_t sheet = first; sheet < end; ++sheet) {
        if (sheets_.Holds(sheet))
            continue;
        try {
            sheets_.Sheet(sheet);
        } catch (const std::exception&) {
            return;  // told when the sheet comes into sight
        }
        // Input is handled between sheets, and the next turn starts over from current_, which may
        // have moved meanwhile.
        ahead_ = true;
        QTimer::singleShot(0, this, &SheetView::LayOutAhead);
        return;
    }
}

// ---- The thumbnails

namespace {

constexpr int kThumbWidth = 96;
constexpr std::size_t kThumbsKept = 300;

}  // namespace

// The thumbnails' pictures, made as they come into sight, one a turn of the
// event loop, and the last few hundred kept.
class SheetThumbnails::Pictures : public QAbstractListModel {
public:
    Pictures(PreviewSheets& sheets, QObject* parent) : QAbstractListModel(parent), sheets_(sheets)
    {
        const QSize paper = sheets.PaperPixels();
        // Paper of 2550 by 3300 gives 96 by 124. One size serves all the sheets.
        size_ = QSize(kThumbWidth, std::max(1, kThumbWidth * paper.height() / std::max(1, paper.width())));
        make_.setSingleShot(true);
        make_.setInterval(0);
        connect(&make_, &QTimer::timeout, this, [this] { MakeOne(); });
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(sheets_.Count());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QStringLiteral("Page %1").arg(index.row() + 1);
        return {};
    }

    QSize PictureSize() const { return size_; }
    std::size_t Made() const { return made_.size(); }

    // The picture of a sheet, or null while it is being made.
    const QImage* Picture(std::size_t sheet)
    {
        // A std::map leaves its elements in place, so the pointer holds until MakeOne drops that
        // picture; use it at once and do not keep it.
        const auto found = made_.find(sheet);
        if (found != made_.end())
            return &found->second;
        // The set lets a sheet into the queue once, however often its thumbnail is painted while
        // waiting.
        if (wanted_.insert(sheet).second) {
            queue_.push_back(sheet);
            make_.start();
        }
        return nullptr;
    }

private:
    void MakeOne()
    {
        while (!queue_.empty()) {
            const std::size_t sheet = queue_.front();
            queue_.pop_front();
            wanted_.erase(sheet);
            if (made_.count(sheet))
                continue;
            QImage picture(size_, QImage::Format_Grayscale8);
            picture.fill(Qt::white);
            {
                // The inner block ends the painter before the picture is moved into made_.
                QPainter painter(&picture);
                painter.setRenderHint(QPainter::Antialiasing);
                const double scale = size_.width() / static_cast<double>(sheets_.PaperPixels().width());
                painter.scale(scale, scale);
                try {
                    sheets_.Paint(painter, sheet);
                } catch (const std::exception&) {
                    // The page view tells it when the sheet comes into sight.
                }
            }
            // A sheet that failed is kept too, with whatever was drawn. Otherwise each repaint
            // would find no picture and queue it again.
            made_.emplace(sheet, std::move(picture));
            order_.push_back(sheet);
            // The 301st picture pushes out the one made first, not the one least recently seen; if
            // that is needed again, Picture queues it anew.
            if (order_.size() > kThumbsKept) {
                made_.erase(order_.front());
                order_.pop_front();
            }
            const QModelIndex at = index(static_cast<int>(sheet));
            // Has the list repaint the row, and the delegate then finds the picture.
            emit dataChanged(at, at, {Qt::DecorationRole});
            break;
        }
        if (!queue_.empty())
            make_.start();
    }

    PreviewSheets& sheets_;
    QSize size_;
    std::map<std::size_t, QImage> made_;
    std::list<std::size_t> order_;  // made_, oldest first
    std::deque<std::size_t> queue_;
    std::set<std::size_t> wanted_;
    QTimer make_;
};

// Draws a thumbnail: the picture (plain paper while it is being made), its
// edge, marked when selected, and the page number under it.
class SheetThumbnails::Painter : public QStyledItemDelegate {
public:
    Painter(Pictures& pictures, QObject* parent) : QStyledItemDelegate(parent), pictures_(pictures) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QSize picture = pictures_.PictureSize();
        // The height must agree with paint: 7 pixels above the picture, 3 between it and the
        // number, and 12 left under the number.
        return QSize(picture.width() + 2 * kGap, picture.height() + option.fontMetrics.height() + kGap + 8);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = pictures_.PictureSize();
        const QRect paper(option.rect.left() + (option.rect.width() - size.width()) / 2, option.rect.top() + kGap / 2,
                          size.width(), size.height());
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        DrawPaperEdge(*painter, paper);
        // This request is what gets a picture made, so only thumbnails that are painted cost any
        // work.
        if (const QImage* picture = pictures_.Picture(static_cast<std::size_t>(index.row())))
            painter->drawImage(paper.topLeft(), *picture);
        else
            painter->fillRect(paper, Qt::white);
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
        painter->drawText(QRect(option.rect.left(), paper.bottom() + 4, option.rect.width(),
                                option.fontMetrics.height()),
                          Qt::AlignHCenter, QString::number(index.row() + 1));
    }

private:
    Pictures& pictures_;
};

SheetThumbnails::SheetThumbnails(PreviewSheets& sheets, QWidget* parent)
    : QListView(parent), pictures_(new Pictures(sheets, this))
{
    setObjectName("PreviewThumbnails");
    setAccessibleName("Page thumbnails");
    setModel(pictures_);
    setItemDelegate(new Painter(*pictures_, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setBackgroundRole(QPalette::Dark);
    // The width depends on neither the option nor the index, so empty ones will do for measuring.
    const int width = Painter(*pictures_, nullptr).sizeHint(QStyleOptionViewItem(), QModelIndex()).width();
    setFixedWidth(width + verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 2);
    // Connected after setModel, which gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& at) {
        if (at.isValid())
            emit Chosen(at.row());
    });
}

SheetThumbnails::~SheetThumbnails() = default;

std::size_t SheetThumbnails::Made() const
{
    return pictures_->Made();
}

void SheetThumbnails::SetCurrent(std::size_t sheet)
{
    const QModelIndex at = pictures_->index(static_cast<int>(sheet));
    if (currentIndex() == at)
        return;
    // Blocked so that a move made from outside does not come back as Chosen. The view then misses
    // the change too, hence the explicit scroll and repaint.
    const QSignalBlocker quiet(selectionModel());
    setCurrentIndex(at);
    scrollTo(at);
    viewport()->update();
}

}  // namespace fv
