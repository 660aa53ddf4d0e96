// The printer settings on a QPrinter and back, as the printer set-up dialog
// starts from them and confirms them: every choice comes back as it was given,
// a paper of the user's own size too.
#include "platform/widgets/qprinter_settings.hpp"

#include <QPrinter>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace fv {
namespace {

// The settings as one line of text, to compare and to show.
std::string Described(const PrinterSettings& s)
{
    std::ostringstream os;
    os << s.paperName << (s.orientation == PaperOrientation::Landscape ? " landscape" : " portrait");
    if (s.margins)
        os << " margins " << s.margins->left << "," << s.margins->top << "," << s.margins->right << ","
           << s.margins->bottom;
    os << " copies " << s.copies << " sides " << static_cast<int>(s.sides) << (s.lastPageFirst ? " last first" : "");
    for (const JobOption& o : s.queueOptions)
        os << " " << o.name << "=" << o.value;
    return os.str();
}

TEST(PrinterSettingsOnAPrinter, ComeBackAsTheyWereGiven)
{
    PrinterSettings legal;
    legal.paperName = "Legal";
    legal.orientation = PaperOrientation::Landscape;
    legal.margins = PageMargins{18, 24, 30, 36};
    legal.copies = 3;
    legal.sides = Sides::OneSided;  // (a PDF file has no other sides)
    legal.lastPageFirst = true;
    PrinterSettings ownInPoints;
    ownInPoints.paperName = "Custom.612x1000";
    ownInPoints.margins = PageMargins{};
    ownInPoints.sides = Sides::OneSided;
    PrinterSettings ownInMillimetres = ownInPoints;
    ownInMillimetres.paperName = "Custom.210x300mm";

    for (const PrinterSettings& given : {legal, ownInPoints, ownInMillimetres}) {
        SCOPED_TRACE(given.paperName);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        ApplyPrinterSettings(printer, given);
        EXPECT_EQ(Described(ReadPrinterSettings(printer)), Described(given));
    }
}

}  // namespace
}  // namespace fv
