#pragma once
// The splash window shown while the program starts.
#include <QWidget>

namespace fv {

class TSplash : public QWidget {
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace fv
