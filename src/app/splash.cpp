#include "app/splash.hpp"

#include "platform/widgets/screen_place.hpp"

#include <QPainter>

namespace fv {

TSplash::TSplash(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Splash");
    setWindowTitle("    initializing...");
    setFixedSize(384, 262);
    CentreOnScreen(this);
}

void TSplash::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 128));
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, "Furlview");
}

}  // namespace fv
