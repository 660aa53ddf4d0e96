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

CupsConnection::CupsConnection()
{
    cupsSetPasswordCB2(NoPassword, nullptr);
    int cancel = StopRequested() ? 1 : 0;
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kSchedulerConnectMs,
                         &cancel);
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
    Arm();
    ippDelete(cupsDoRequest(http_, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (gaveUp_)
        return false;
    Arm();
    return true;
}

std::string CupsConnection::SchedulerName()
{
    const std::string server = cupsServer();
    if (server.empty() || server[0] == '/')
        return server;
    return server + ":" + std::to_string(ippPort());
}

bool CupsConnection::SchedulerNamed()
{
    return !ReadEnvironment("CUPS_SERVER").empty();
}

int CupsConnection::KeepWaiting(http_t*, void* self)
{
    auto* connection = static_cast<CupsConnection*>(self);
    if (StopRequested() || std::chrono::steady_clock::now() >= connection->deadline_) {
        connection->gaveUp_ = true;
        return 0;
    }
    return 1;
}

}  // namespace fv
