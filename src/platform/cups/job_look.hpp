#pragma once
// One look at a printer or at a job on the print scheduler, made as every
// scheduler call is (CupsConnection: a short time limit, a stop ends the
// wait), and told in the program's terms (print_job_state.hpp): the job's
// stage and sheets, the printer's state with the troubles it reports in
// words and the scheduler's message about it.
#include "platform/core/print_job_state.hpp"
#include "platform/cups/scheduler_address.hpp"

#include <atomic>
#include <string>

namespace fv {

// The printer `device` ("queue" or "queue/instance": an instance prints on
// its queue's printer) on the scheduler at `address`; while `stop` is set a
// wait gives up (the answer is then Silent).
PrinterLook LookAtPrinter(const std::string& device,
                          const SchedulerAddress& address = SchedulerAddress::OfThisThread(),
                          const std::atomic<bool>* stop = nullptr);

// The job, the same way. Its printer is as the scheduler tells it with the
// job (what the printer reported while it worked on the job).
JobLook LookAtJob(const SpooledJob& job, const SchedulerAddress& address = SchedulerAddress::OfThisThread(),
                  const std::atomic<bool>* stop = nullptr);

}  // namespace fv
