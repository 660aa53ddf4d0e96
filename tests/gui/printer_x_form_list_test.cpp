// The "PCL Printer Options" dialog over a fixed list of printers: the dialog
// shows whatever list it is handed, so its window behaviour needs no scheduler.
#include "platform/cups/printers.hpp"
#include "printing/forms/printer_x_form.hpp"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace fv {
namespace {

QList<QRadioButton*> Items(TPrinterXForm& form)
{
    return form.findChild<QGroupBox*>("PrinterList")->findChildren<QRadioButton*>();
}

TEST(PrinterXFormFixedList, ShowsTheListMarksTheDefaultAndOkMakesTheChoiceCurrent)
{
    FixedPrinterList printers({"Annex", "Backroom", "Clubhouse"}, "Backroom");
    TPrinterXForm form(printers);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const auto items = Items(form);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Annex");
    EXPECT_TRUE(items[1]->isChecked()) << "the default printer is marked";
    EXPECT_EQ(printers.Current(), -1);

    QTest::mouseClick(items[2], Qt::LeftButton, {}, QPoint(6, items[2]->height() / 2));
    QTest::mouseClick(form.findChild<QPushButton*>("SelectOK"), Qt::LeftButton);
    EXPECT_EQ(printers.Current(), 2);
    EXPECT_EQ(printers.CurrentDeviceName(), "Clubhouse");
    EXPECT_FALSE(form.isVisible());
}

TEST(PrinterXFormFixedList, NoPrintersShowsAnEmptyBoxAndOkKeepsTheDefault)
{
    FixedPrinterList none({}, "");
    TPrinterXForm form(none);
    EXPECT_TRUE(Items(form).isEmpty());
    form.SelectOKClick();
    EXPECT_EQ(none.Current(), -1);
    EXPECT_EQ(none.CurrentDeviceName(), "");
}

}  // namespace
}  // namespace fv
