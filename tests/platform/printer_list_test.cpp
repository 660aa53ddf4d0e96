// The fixed printer list of the window tests passes the table every printer
// list passes (tests/e2e runs it on the scheduler's list).
#include "platform/cups/printers.hpp"
#include "support/printer_list_cases.hpp"

#include <gtest/gtest.h>

namespace fv {
namespace {

class FixedPrinters : public ::testing::TestWithParam<PrinterListCase> {};

TEST_P(FixedPrinters, BehaveAsEveryPrinterList)
{
    FixedPrinterList list({"FurlA", "FurlB"}, "FurlA");
    RunPrinterListCase(list, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedPrinters, ::testing::ValuesIn(PrinterListCases()), PrinterListCaseName);

}  // namespace
}  // namespace fv
