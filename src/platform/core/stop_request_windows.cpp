#include "platform/core/stop_request.hpp"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace fv {

namespace {

std::atomic<void (*)(int)> g_handler{nullptr};
std::atomic<bool> g_secondEndsAtOnce{false};
std::atomic<bool> g_requested{false};

// A console's request to end the program (Ctrl+C, Ctrl+Break, its window
// closed, the session ending) comes on a thread of its own; the handler is
// called with the signal that stands for it elsewhere. Answering FALSE lets
// the system end the process at once.
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    if (g_requested.exchange(true) && g_secondEndsAtOnce.load())
        return FALSE;
    if (void (*handler)(int) = g_handler.load())
        handler(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM);
    return TRUE;
}

}  // namespace

void OnStopSignals(void (*handler)(int), bool secondEndsAtOnce)
{
    g_handler.store(handler);
    g_secondEndsAtOnce.store(secondEndsAtOnce);
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

}  // namespace fv
