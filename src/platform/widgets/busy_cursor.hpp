#pragma once
// A cursor over the whole program while work runs, put back however the work
// ends: the wait cursor by default, or the busy cursor (the arrow with a
// clock) for work during which the windows still answer.
#include <QApplication>

namespace fv {

class BusyCursor {
public:
    explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor) { QApplication::setOverrideCursor(shape); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace fv
