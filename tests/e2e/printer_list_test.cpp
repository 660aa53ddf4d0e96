// The scheduler's printer list passes the table every printer list passes
// (tests/platform runs it on the fixed list of the window tests).
#include "e2e/program_on_scheduler.hpp"
#include "support/printer_list_cases.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

class SchedulerPrinterList : public e2e::SchedulerTest, public ::testing::WithParamInterface<PrinterListCase> {};

TEST_P(SchedulerPrinterList, BehavesAsEveryPrinterList)
{
    RunPrinterListCase(e2e::SchedulerPrinters(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, SchedulerPrinterList, ::testing::ValuesIn(PrinterListCases()), PrinterListCaseName);

}  // namespace
}  // namespace fv
