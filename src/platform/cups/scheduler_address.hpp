#pragma once
// Where the print scheduler is. The printing library keeps it for each
// thread apart: a thread of the program's own that talks to the scheduler
// takes the address of the thread that started it. Where the system's own
// spooler takes the jobs, there is nothing to name and the address is empty.
#include <string>

namespace fv {

struct SchedulerAddress {
    std::string server;
    int port = 0;
    int encryption = 0;  // the printing library's encryption setting, as a number

    // The scheduler that CUPS_SERVER, or the calling thread's set-up, names.
    static SchedulerAddress OfThisThread();
};

}  // namespace fv
