#pragma once
// One table of cases that every printer list must pass, whatever its source
// (the print scheduler, a fixed list): each case acts on a list of exactly the
// two printers FurlA (the default) and FurlB, as it stands after a reread, and
// says what the list holds afterwards.
#include "platform/cups/printers.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fv {

struct PrinterListCase {
    const char* name;
    std::function<void(PrinterList&)> act;
    int current;         // Current() afterwards
    std::string device;  // CurrentDeviceName() afterwards
    PrinterSettings settings{};
};
inline void PrintTo(const PrinterListCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<PrinterListCase> PrinterListCases()
{
    PrinterSettings legalLandscape;
    legalLandscape.paperName = "Legal";
    legalLandscape.orientation = PaperOrientation::Landscape;
    legalLandscape.copies = 2;
    return {
        {"StartsOnTheDefault", [](PrinterList&) {}, -1, "FurlA"},
        {"APositionBecomesCurrent", [](PrinterList& l) { l.SetCurrent(1); }, 1, "FurlB"},
        {"MinusOneIsTheDefaultAgain",
         [](PrinterList& l) {
             l.SetCurrent(1);
             l.SetCurrent(-1);
         },
         -1, "FurlA"},
        {"APositionPastTheListThrowsAndChangesNothing",
         [](PrinterList& l) {
             l.SetCurrent(1);
             EXPECT_THROW(l.SetCurrent(2), std::out_of_range);
             EXPECT_THROW(l.SetCurrent(-2), std::out_of_range);
         },
         1, "FurlB"},
        {"TheSetUpsChoiceKeepsItsSettings", [=](PrinterList& l) { l.ChoosePrinter(1, legalLandscape); }, 1, "FurlB",
         legalLandscape},
        {"AChoiceThatIsNotValidChangesNothing",
         [=](PrinterList& l) {
             l.ChoosePrinter(1, legalLandscape);
             EXPECT_THROW(l.ChoosePrinter(5, {}), std::out_of_range);
         },
         1, "FurlB", legalLandscape},
        {"AReadAgainMakesTheDefaultCurrentWithTheDefaultSettings",
         [=](PrinterList& l) {
             l.ChoosePrinter(1, legalLandscape);
             l.Reread();
         },
         -1, "FurlA"},
        {"NamesAndPositions",
         [](PrinterList& l) {
             EXPECT_EQ(l.Names(), (std::vector<std::string>{"FurlA", "FurlB"}));
             EXPECT_EQ(l.IndexOf("FurlB"), 1);
             EXPECT_EQ(l.IndexOf("furlb"), -1);
             EXPECT_EQ(l.DefaultIndex(), 0);
             EXPECT_EQ(l.EffectiveIndex(), 0);
         },
         -1, "FurlA"},
    };
}

// Runs one case on a list in the state a reread leaves it in.
inline void RunPrinterListCase(PrinterList& list, const PrinterListCase& c)
{
    list.Reread();
    c.act(list);
    EXPECT_EQ(list.Current(), c.current);
    EXPECT_EQ(list.CurrentDeviceName(), c.device);
    EXPECT_EQ(list.Settings(), c.settings);
}

inline std::string PrinterListCaseName(const ::testing::TestParamInfo<PrinterListCase>& info)
{
    return info.param.name;
}

}  // namespace fv
