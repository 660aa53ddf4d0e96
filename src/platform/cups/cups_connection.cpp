/*
 * Opens the scheduler connection with a wait of 30000 ms at most; the destructor closes it only
 * when the opening succeeded.
 */
#include "platform/cups/cups_connection.hpp"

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
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
}

CupsConnection::~CupsConnection()
{
    if (http_)
        httpClose(http_);
}

}  // namespace fv
