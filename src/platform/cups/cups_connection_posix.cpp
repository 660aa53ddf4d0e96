/*
 * Bounds the waits on a scheduler connection through a deadline that Arm() sets and KeepWaiting()
 * checks. The timeout callback holds a pointer to the object, which therefore has to stay where it
 * is while the connection is open.
 */
#include "platform/cups/cups_connection.hpp"

#include "platform/core/environment.hpp"
#include "platform/core/stop_request.hpp"

namespace fv {

namespace {
const char* NoPassword(const char*, http_t*, const char*, const char*, void*)
{
    return nullptr;
}
}  // namespace

// CUPS keeps these settings per thread, so the values are those of the thread that calls.
SchedulerAddress SchedulerAddress::OfThisThread()
{
    return {cupsServer(), ippPort(), static_cast<int>(cupsEncryption())};
}

CupsConnection::CupsConnection() : CupsConnection(SchedulerAddress::OfThisThread()) {}

CupsConnection::CupsConnection(const SchedulerAddress& address, const std::atomic<bool>* stop) : stop_(stop)
{
    cupsSetPasswordCB2(NoPassword, nullptr);
    int cancel = StopAsked() ? 1 : 0;
    http_ = httpConnect2(address.server.c_str(), address.port, nullptr, AF_UNSPEC, static_cast<http_encryption_t>(address.encryption), 1,
                         kSchedulerConnectMs, &cancel);
    if (http_) {
        Arm();
        // Asked again every quarter second of waiting, so a stop request is
        // seen soon even when one call waits several times.
        httpSetTimeout(http_, 0.25, KeepWaiting, this);
    }
}

CupsConnection::~CupsConnection()
{
    if (http_)
        httpClose(http_);
}

void CupsConnection::Arm(std::chrono::seconds limit)
{
    deadline_ = std::chrono::steady_clock::now() + limit;
    gaveUp_ = false;
}

bool CupsConnection::Answers()
{
    // The response is deleted unread: a refusal counts as an answer too, and only a wait given up
    // does not.
    Arm();
    ippDelete(cupsDoRequest(http_, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (gaveUp_)
        return false;
    // The caller's next call gets the full limit, not what this request left of it.
    Arm();
    return true;
}

std::string CupsConnection::SchedulerName()
{
    const std::string server = cupsServer();
    // A socket's path has no port to add.
    if (server.empty() || server[0] == '/')
        return server;
    return server + ":" + std::to_string(ippPort());
}

bool CupsConnection::SchedulerNamed()
{
    return !ReadEnvironment("CUPS_SERVER").empty();
}

bool CupsConnection::StopAsked() const
{
    return StopRequested() || (stop_ && stop_->load());
}

// Returning 0 makes the library give up the wait, 1 lets it go on; gaveUp_ then stays set until
// the next Arm().
int CupsConnection::KeepWaiting(http_t*, void* self)
{
    auto* connection = static_cast<CupsConnection*>(self);
    if (connection->StopAsked() || std::chrono::steady_clock::now() >= connection->deadline_) {
        connection->gaveUp_ = true;
        return 0;
    }
    return 1;
}

}  // namespace fv
