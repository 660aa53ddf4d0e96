#pragma once
// The preview's two views of its sheets: the page view, the sheets one under
// the other (one or two side by side) at a zoom, and the strip of page
// thumbnails beside it. Both paint only the sheets in sight, laid out from
// their rows when first seen, so a job of thousands of sheets shows at once.
#include <QAbstractScrollArea>
#include <QListView>

#include <cstddef>
#include <optional>
#include <string>

namespace fv {

class PreviewSheets;

class SheetView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // How the zoom follows the window: the sheets (one or two) as wide as
    // the view, a whole sheet in the view, or a zoom of the user's.
    enum class Fit { Width, Page, Free };

    SheetView(PreviewSheets& sheets, QWidget* parent);

    // The sheet looked at (counted from 0): the first of the row at the top.
    std::size_t Current() const { return current_; }
    // Scrolls the sheet's row to the top and makes it the one looked at.
    void GoTo(std::size_t sheet);

    // One sheet a row, or two side by side.
    void SetColumns(int columns);
    int Columns() const { return columns_; }
    void SetFit(Fit fit);
    Fit fit() const { return fit_; }
    // Zooms in (factor above 1) or out from the zoom shown, keeping the
    // sheet looked at in view; the zoom is then the user's.
    void ZoomBy(double factor);
    // The sheets' size on screen against their size on paper.
    double Zoom() const;

    // The message of a sheet that could not be laid out (its work file
    // could not be read again), once one could not.
    const std::optional<std::string>& Failure() const { return failure_; }

signals:
    void CurrentChanged(int sheet);
    void ZoomChanged();
    // A sheet could not be laid out: the preview cannot go on.
    void Failed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double TrueScale() const;  // screen pixels a paper pixel at true size
    QSize SheetSize() const;   // on screen
    int RowHeight() const;
    void Relayout();
    void FollowScroll();
    void LayOutAhead();

    PreviewSheets& sheets_;
    int columns_ = 1;
    Fit fit_ = Fit::Width;
    double scale_ = 0.1;  // screen pixels a paper pixel
    std::size_t current_ = 0;
    bool ahead_ = false;  // laying out the sheets after those shown is due
    std::optional<std::string> failure_;
};

// The strip of thumbnails: one a sheet, numbered, the one looked at
// selected. Choosing one (click, or the arrow keys) tells which.
class SheetThumbnails : public QListView {
    Q_OBJECT
public:
    SheetThumbnails(PreviewSheets& sheets, QWidget* parent);
    ~SheetThumbnails() override;

    void SetCurrent(std::size_t sheet);
    // The thumbnails made so far and kept (they are made as they come into
    // sight).
    std::size_t Made() const;

signals:
    void Chosen(int sheet);

private:
    class Pictures;
    class Painter;
    Pictures* pictures_;
};

}  // namespace fv
