#pragma once
// The bar above the viewer that offers a race day which arrived while the
// program runs: "A new race day has arrived: Fri 27-Nov-2015." with "Open
// it" and "Not now". It only shows and tells; the day file controller
// decides when it shows and what the answers do.
#include <QFrame>

#include <string>

class QLabel;
class QPushButton;

namespace fv {

class ArrivalBar : public QFrame {
    Q_OBJECT
public:
    // Sits over the top of `viewer`, which gives up that room while the bar shows.
    explicit ArrivalBar(QWidget& viewer);

    void Offer(const std::string& raceDate);
    void Withdraw();
    bool Offered() const { return !isHidden(); }
    // "Open it" can be pressed only while a day may be opened.
    void SetOpenAllowed(bool allowed);

signals:
    void openRequested();
    void notNowRequested();

private:
    QWidget& viewer_;
    QRect viewerPlace_;
    QLabel* ArrivalText;
    QPushButton* ArrivalOpen;
    QPushButton* ArrivalNotNow;
};

}  // namespace fv
