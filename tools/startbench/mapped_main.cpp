// bench-mapped TITLE COMMAND [ARGS...]
//
// Times one start of a windowed program from outside, as its user waits for
// it: from just before the process is started until the X server maps a
// top-level window whose title holds TITLE (the program's main window, not
// its splash), and prints the milliseconds on standard output. The process
// is then asked to end (SIGTERM) and waited for; its shut-down is not
// counted. Nothing inside the program is asked or linked: the main window of
// the program and a lean reference window are timed the same way. Needs
// DISPLAY (a private X server without a window manager). A command that ends
// before its window is mapped, or takes more than 60 s, fails the run.
#include "monotonic_clock.hpp"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

extern "C" char** environ;

namespace {

// The window's title (WM_NAME), empty when it has none.
std::string TitleOf(xcb_connection_t* x, xcb_window_t window)
{
    xcb_get_property_cookie_t cookie =
        xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(x, cookie, nullptr),
                                                                           &std::free);
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

int EndChild(pid_t child, int code)
{
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench-mapped TITLE COMMAND [ARGS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "bench-mapped: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const long long start = MonotonicNs();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "bench-mapped: cannot start %s\n", argv[2]);
        return 1;
    }
    const long long deadline = start + 60'000'000'000LL;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (MonotonicNs() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
            std::free(event);
            if (mapped && TitleOf(x, window).find(title) != std::string::npos) {
                const long long at = MonotonicNs();
                std::printf("%.2f\n", static_cast<double>(at - start) / 1e6);
                std::fflush(stdout);
                return EndChild(child, 0);
            }
        }
        if (xcb_connection_has_error(x))
            break;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "bench-mapped: %s ended before its window was mapped\n", argv[2]);
            return 1;
        }
        ::poll(&fd, 1, 5);
    }
    std::fprintf(stderr, "bench-mapped: no window titled \"%s\" was mapped\n", title.c_str());
    return EndChild(child, 1);
}
