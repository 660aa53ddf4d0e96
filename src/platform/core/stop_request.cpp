/*
 * One process-wide flag carries a stop request from a signal handler to the waits that poll it;
 * nothing here clears it.
 */
#include "platform/core/stop_request.hpp"

#include <atomic>
#include <csignal>

namespace fv {

namespace {
std::atomic<bool> g_stopRequested{false};
// A lock taken inside a signal handler could deadlock with the thread it interrupted.
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void NoteStopRequest()
{
    g_stopRequested.store(true);
}

bool StopRequested()
{
    return g_stopRequested.load();
}

void OnStopSignals(void (*handler)(int), bool secondEndsAtOnce)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | (secondEndsAtOnce ? SA_RESETHAND : 0);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

}  // namespace fv
