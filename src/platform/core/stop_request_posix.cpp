/*
 * Installs one handler for three signals.
 */
#include "platform/core/stop_request.hpp"

#include <csignal>
#include <initializer_list>

namespace fv {

void OnStopSignals(void (*handler)(int), bool secondEndsAtOnce)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores a signal's default action on its first delivery, so the same signal
    // again ends the process.
    action.sa_flags = SA_RESTART | (secondEndsAtOnce ? SA_RESETHAND : 0);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

}  // namespace fv
