/*
 * A strip that offers a newly arrived race day above the viewer. Offer takes its height from the
 * top of the viewer and Withdraw gives it back from the saved geometry; the buttons only pass
 * their clicks on as signals.
 */
#include "browser/day/forms/arrival_bar.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace fv {

namespace {
constexpr int kBarHeight = 34;
}

ArrivalBar::ArrivalBar(QWidget& viewer) : QFrame(viewer.parentWidget()), viewer_(viewer)
{
    setObjectName("ArrivalBar");
    setAccessibleName("New race day");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, shade.color(QPalette::ToolTipBase));
    shade.setColor(QPalette::WindowText, shade.color(QPalette::ToolTipText));
    setPalette(shade);

    ArrivalText = new QLabel(this);
    ArrivalText->setObjectName("ArrivalText");
    QFont bold = ArrivalText->font();
    bold.setBold(true);
    ArrivalText->setFont(bold);
    ArrivalOpen = new QPushButton("Open it", this);
    ArrivalOpen->setObjectName("ArrivalOpen");
    ArrivalOpen->setAutoDefault(false);
    ArrivalNotNow = new QPushButton("Not now", this);
    ArrivalNotNow->setObjectName("ArrivalNotNow");
    ArrivalNotNow->setAutoDefault(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 4, 2);
    row->addWidget(ArrivalText, 1);
    row->addWidget(ArrivalOpen);
    row->addWidget(ArrivalNotNow);

    connect(ArrivalOpen, &QPushButton::clicked, this, &ArrivalBar::openRequested);
    connect(ArrivalNotNow, &QPushButton::clicked, this, &ArrivalBar::notNowRequested);
    // An explicit hide keeps the bar from appearing with its parent before Offer shows it.
    hide();
}

void ArrivalBar::Offer(const std::string& raceDate)
{
    ArrivalText->setText(QString::fromLatin1("A new race day has arrived: %1.").arg(QString::fromStdString(raceDate)));
    // A second offer while the bar shows changes the text alone: saving the geometry again would
    // store the shortened one. A viewer at y 40, 600 high, moves to y 74, 566 high.
    if (isHidden()) {
        viewerPlace_ = viewer_.geometry();
        setGeometry(viewerPlace_.x(), viewerPlace_.y(), viewerPlace_.width(), kBarHeight);
        viewer_.setGeometry(viewerPlace_.adjusted(0, kBarHeight, 0, 0));
        show();
        raise();
    }
}

void ArrivalBar::Withdraw()
{
    // Before the first offer there is no saved place, and setting it would collapse the viewer.
    if (isHidden())
        return;
    hide();
    viewer_.setGeometry(viewerPlace_);
}

void ArrivalBar::SetOpenAllowed(bool allowed)
{
    ArrivalOpen->setEnabled(allowed);
}

}  // namespace fv
