#pragma once
// A connection to the print scheduler that CUPS_SERVER (or the system's
// set-up) names, closed when it goes out of scope. Making one also makes sure
// printing never asks for a password on a terminal: a scheduler that wants one
// simply refuses, which the callers treat like any other refusal.
#include <cups/cups.h>

namespace fv {

class CupsConnection {
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // The open connection, or null when the scheduler cannot be reached.
    http_t* get() const { return http_; }

private:
    http_t* http_;
};

}  // namespace fv
