#pragma once
// The start of the window system. Where Qt cannot reach one (no display, a
// display that is gone, a platform that is not there), it ends the process
// with an abort while the application is being made. While a
// WindowSystemStart stands, that ends the process with status 1 instead,
// once `failed` has been told Qt's reason; what else Qt says meanwhile is
// held and passed on when the start is over.
#include <functional>
#include <string>

namespace fv {

class WindowSystemStart {
public:
    explicit WindowSystemStart(std::function<void(const std::string& reason)> failed);
    // The application is made: Qt's messages go their usual way again.
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;
};

}  // namespace fv
