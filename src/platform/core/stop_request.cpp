/*
 * One process-wide flag, set by a request and never cleared here.
 */
#include "platform/core/stop_request.hpp"

#include <atomic>

namespace fv {

namespace {
std::atomic<bool> g_stopRequested{false};
// A lock taken inside a signal handler could deadlock.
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

}  // namespace fv
