/*
 * Parents the controller to its window, which thereby deletes it, and keeps both references.
 */
#include "platform/widgets/window_controller.hpp"

#include <QWidget>

namespace fv {

WindowController::WindowController(QWidget& window, WindowJobs& jobs)
    : QObject(&window), window_(window), jobs_(jobs)
{
}

WindowController::~WindowController() = default;

}  // namespace fv
