#include "printing/forms/print_mode_sketch.hpp"

#include "printing/print_modes.hpp"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace fv {

namespace {

constexpr int kMostWidth = 16;
constexpr int kLeastWidth = 8;
constexpr double kSheetRatio = 11.0 / 8.5;  // letter paper, long side to short side

}  // namespace

PrintModeSketch::PrintModeSketch(QWidget* label) : QWidget(label)
{
    setObjectName("PrintModeSketch");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName("Sheet layout");
    label->installEventFilter(this);
    Fit();
}

void PrintModeSketch::ShowMode(int mode)
{
    const PrintModeRow& row = PrintModeAt(mode);
    int capacity = 0;
    if (row.family == PrintFamily::Pcl) {
        landscape_ = row.pcl->landscape;
        capacity = row.pcl->capacity;
    } else {
        landscape_ = row.driver->orientation == PageOrientation::Landscape;
        capacity = row.driver->capacity;
    }
    // 90 lines a panel draw as 6 rows, 120 as 8.
    rows_ = std::max(4, capacity / 15);
    setAccessibleDescription(Description());
    update();
}

QString PrintModeSketch::Description() const
{
    return landscape_ ? "Landscape sheets, two panels side by side" : "Portrait sheets, one panel a sheet";
}

QRectF PrintModeSketch::SheetRect() const
{
    // The sheet as large as the widget holds it, centred, on whole pixels
    // plus a half so that its outline is sharp.
    const double w = width() - 1, h = height() - 1;
    double sheetW = landscape_ ? std::min(w, h * kSheetRatio) : std::min(w, h / kSheetRatio);
    double sheetH = landscape_ ? sheetW / kSheetRatio : sheetW * kSheetRatio;
    sheetW = std::floor(sheetW);
    sheetH = std::floor(sheetH);
    return QRectF(std::floor((w - sheetW) / 2) + 0.5, std::floor((h - sheetH) / 2) + 0.5, sheetW, sheetH);
}

void PrintModeSketch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRectF sheet = SheetRect();
    painter.setPen(QPen(colours.color(QPalette::Text), 1));
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawRect(sheet);

    // The panels' rows, one pixel high each, as far apart as the mode's
    // lines a panel allow.
    const int panels = PanelsASheet();
    const double margin = 2;
    const double gap = panels > 1 ? 2 : 0;
    const double panelW = (sheet.width() - 2 * margin - gap * (panels - 1)) / panels;
    const double top = sheet.top() + margin;
    const double step = std::max(1.5, (sheet.height() - 2 * margin) / rows_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.color(QPalette::Text));
    for (int p = 0; p < panels; ++p) {
        const double left = sheet.left() + margin + p * (panelW + gap);
        for (int r = 0; r < rows_ && top + r * step + 1 <= sheet.bottom() - margin + 1; ++r) {
            // Every third row shorter, as text lines are.
            const double length = r % 3 == 2 ? panelW * 0.6 : panelW;
            painter.drawRect(QRectF(std::round(left), std::round(top + r * step), std::max(1.0, std::round(length)), 1));
        }
    }
}

bool PrintModeSketch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange || event->type() == QEvent::Paint))
        Fit();
    return QWidget::eventFilter(watched, event);
}

void PrintModeSketch::Fit()
{
    auto* label = qobject_cast<QLabel*>(parentWidget());
    if (!label)
        return;
    // The blanks before the label's text, less a pixel on each side.
    const QString text = label->text();
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
        ++blanks;
    const QFontMetricsF metrics(label->font());
    const int room = static_cast<int>(metrics.horizontalAdvance(text.left(blanks))) - 2;
    const int width = std::clamp(room, kLeastWidth, kMostWidth);
    const int height = std::max(8, label->height() - 2);
    const QRect place(1, 1, width, height);
    if (geometry() != place)
        setGeometry(place);
}

}  // namespace fv
