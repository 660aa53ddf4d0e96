#include "app/splash.hpp"

#include "platform/widgets/screen_place.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace fv {

TSplash::TSplash(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Splash");
    setWindowTitle("    initializing...");
    setFixedSize(384, 262);
    CentreOnScreen(this);
}

void TSplash::Begin(const ProgressStage& stage)
{
    pacer_.Start();
    stage_ = stage;
    done_ = 0;
}

void TSplash::Advance(std::uint64_t done)
{
    done_ = done;
    if (pacer_.TurnDue())
        Turn();
}

void TSplash::Pause()
{
    pacer_.Stop();
    shownText_.clear();
    update();
}

// The splash answers and repaints, with the stage once the work has lasted;
// nothing else runs meanwhile: the windows are not shown yet, and a request
// to stop waits until they are.
void TSplash::Turn()
{
    if (pacer_.ShowDue() && isVisible()) {
        shownText_ = QString::fromStdString(StageText(stage_, done_));
        shownPart_ = stage_.total > 0 ? static_cast<double>(std::min(done_, stage_.total)) / stage_.total : -1;
        update();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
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
    if (shownText_.isEmpty())
        return;

    // The stage under the name, and a bar below it.
    QFont small("DejaVu Sans");
    small.setPixelSize(13);
    painter.setFont(small);
    const QRect textBox(24, 176, width() - 48, 20);
    painter.drawText(textBox, Qt::AlignCenter, shownText_);
    const QRect bar(48, 206, width() - 96, 10);
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    if (shownPart_ >= 0)
        painter.fillRect(bar.left() + 2, bar.top() + 2, static_cast<int>((bar.width() - 4) * shownPart_),
                         bar.height() - 4, Qt::white);
    else
        painter.fillRect(bar.adjusted(2, 2, -2, -2), QColor(255, 255, 255, 96));
}

}  // namespace fv
