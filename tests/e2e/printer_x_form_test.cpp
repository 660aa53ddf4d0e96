// The "PCL Printer Options" dialog over the private scheduler's printers,
// driven like a user would: shown, clicked, closed, shown again.
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/cups/printers.hpp"
#include "printing/forms/printer_x_form.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fv {
namespace {

// Drives the printer options dialog with real clicks and checks it against the shared printer
// list. The list's current index is -1 until a printer is chosen, and the default printer then
// stands in for it. The dialog keeps its own saved index, which OK passes to the list, while
// closing in another way leaves both alone. Since the list is shared by all the tests here, it is
// read again around each one, which takes back any choice made.
class PrinterXForm : public e2e::SchedulerTest {
protected:
    void TearDown() override
    {
        ::unsetenv("LPDEST");
        // The base class reads the printer list again, so LPDEST must be gone by now; otherwise
        // the list would be read under the unknown default name that one of the tests sets.
        SchedulerTest::TearDown();
    }

    static QList<QRadioButton*> Items(QWidget& form, const char* group)
    {
        auto* box = form.findChild<QGroupBox*>(group);
        // A missing group gives an empty list, so callers fail on a count or an index and not on a
        // null pointer.
        return box ? box->findChildren<QRadioButton*>() : QList<QRadioButton*>{};
    }
    // The position of the one checked item of a radio group; -1 for none.
    static int Checked(QWidget& form, const char* group)
    {
        int found = -1;
        const auto items = Items(form, group);
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->isChecked()) {
                // A second checked item is recorded as a failure but does not stop the search:
                // with items 1 and 3 checked, the result is 3.
                EXPECT_EQ(found, -1) << "two items checked in " << group;
                found = i;
            }
        }
        return found;
    }
    // A click where the user clicks a radio item or check box: on its mark.
    static void ClickMark(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        // Without a point, the click would land in the middle of the widget, which in a wide item
        // can lie beyond the mark and its text, where Qt ignores it. For an item 20 pixels high
        // the point is (6, 10).
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    static void ClickItem(QWidget& form, const char* group, int index)
    {
        const auto items = Items(form, group);
        ASSERT_LT(index, items.size());
        ClickMark(items[index]);
    }
    static void ClickOK(QWidget& form)
    {
        auto* ok = form.findChild<QPushButton*>("SelectOK");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    static void ShowNow(QWidget& form)
    {
        form.show();
        // The clicks that follow need a window that is really on the screen, and show() alone does
        // not wait for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    static int IndexOf(const std::string& queue) { return e2e::SchedulerPrinters().IndexOf(queue); }
};

TEST_F(PrinterXForm, CreationListsThePrintersAndSelectsTheCurrentOne)
{
    auto& list = e2e::SchedulerPrinters();
    {
        // This form lives in its own block, so it is gone before the second one is made with
        // another printer current.
        TPrinterXForm form(e2e::SchedulerPrinters());
        EXPECT_EQ(form.windowTitle(), "PCL Printer Options");
        EXPECT_EQ(form.size(), QSize(500, 300));
        auto* box = form.findChild<QGroupBox*>("PrinterList");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->title(), "Available Printers");
        const auto items = Items(form, "PrinterList");
        // The sizes must agree before the loop indexes both lists. The loop then proves that an
        // item's position is its printer's index, which the other tests rely on when they click by
        // index.
        ASSERT_EQ(items.size(), list.Count());
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(items[i]->text().toStdString(), list.Names()[static_cast<std::size_t>(i)]);
        // None chosen yet: the default printer.
        EXPECT_EQ(Checked(form, "PrinterList"), IndexOf(e2e::DefaultQueue()));
        EXPECT_EQ(form.SavedPrinterIndex(), IndexOf(e2e::DefaultQueue()));

        ASSERT_NE(form.findChild<QPushButton*>("SelectOK"), nullptr);
        EXPECT_EQ(form.findChild<QPushButton*>("SelectOK")->text(), "OK");
        for (const char* name : {"DuplexBox", "LegalBox"}) {
            auto* check = form.findChild<QCheckBox*>(name);
            ASSERT_NE(check, nullptr) << name;
            EXPECT_FALSE(check->isChecked()) << name;
        }
        EXPECT_EQ(form.findChild<QCheckBox*>("DuplexBox")->text(), "Duplex");
        EXPECT_EQ(form.findChild<QCheckBox*>("LegalBox")->text(), "Legal");
        QStringList darkness;
        for (auto* item : Items(form, "Darkness"))
            darkness << item->text();
        EXPECT_EQ(darkness, QStringList({"Light", "Medium", "Dark", "ExtraDark"}));
        // Unlike the printer group, the darkness group starts with no item checked.
        EXPECT_EQ(Checked(form, "Darkness"), -1);
    }
    // A printer chosen before the dialog is made is the one it shows.
    list.SetCurrent(IndexOf(e2e::OtherQueue()));
    TPrinterXForm form(e2e::SchedulerPrinters());
    EXPECT_EQ(Checked(form, "PrinterList"), IndexOf(e2e::OtherQueue()));
    EXPECT_EQ(form.SavedPrinterIndex(), IndexOf(e2e::OtherQueue()));
}

TEST_F(PrinterXForm, OkMakesTheSelectedPrinterCurrentAndIsRememberedNextTime)
{
    TPrinterXForm form(e2e::SchedulerPrinters());
    ShowNow(form);
    const int other = IndexOf(e2e::OtherQueue());
    ClickItem(form, "PrinterList", other);
    EXPECT_EQ(e2e::SchedulerPrinters().Current(), -1) << "the choice counts only after OK";
    ClickOK(form);

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.SavedPrinterIndex(), other);
    EXPECT_EQ(e2e::SchedulerPrinters().Current(), other);
    EXPECT_EQ(e2e::SchedulerPrinters().CurrentDeviceName(), e2e::OtherQueue());
    // The same form is shown a second time, so the selection must come from what OK saved.
    ShowNow(form);
    EXPECT_EQ(Checked(form, "PrinterList"), other);
}

// With no default printer nothing is selected at first; "OK" then makes the
// platform's default current, whatever was current before.
TEST_F(PrinterXForm, OkWithNoItemSelectedMakesTheDefaultCurrent)
{
    ::setenv("LPDEST", "NoSuchPrinter", 1);
    // The list is read once and kept, so the changed LPDEST counts only after this call. It names
    // a printer that does not exist, which leaves the list without a default.
    e2e::SchedulerPrinters().Reread();
    ASSERT_EQ(e2e::SchedulerPrinters().DefaultIndex(), -1);
    TPrinterXForm form(e2e::SchedulerPrinters());
    EXPECT_EQ(Checked(form, "PrinterList"), -1);
    EXPECT_EQ(form.SavedPrinterIndex(), -1);
    // Chosen elsewhere meanwhile (the printer set-up of the driver path).
    e2e::SchedulerPrinters().SetCurrent(IndexOf(e2e::OtherQueue()));

    ShowNow(form);
    ClickOK(form);

    EXPECT_EQ(form.SavedPrinterIndex(), -1);
    // OK hands over the dialog's -1 and so replaces the other queue's index set above.
    EXPECT_EQ(e2e::SchedulerPrinters().Current(), -1);
    ShowNow(form);
    EXPECT_EQ(Checked(form, "PrinterList"), -1);
}

// A selection changed and then closed without "OK" is forgotten: the current
// printer stays, and the next showing selects the confirmed printer again.
TEST_F(PrinterXForm, ClosingWithoutOkForgetsTheChangedSelection)
{
    struct CloseWay {
        const char* name;
        void (*close)(TPrinterXForm&);
    };
    const CloseWay ways[] = {
        {"close box", [](TPrinterXForm& f) { f.close(); }},
        {"Escape", [](TPrinterXForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
    };
    const int defaultIndex = IndexOf(e2e::DefaultQueue());
    const int other = IndexOf(e2e::OtherQueue());
    // One form serves both ways of closing, so the second pass also shows that the first left
    // nothing behind.
    TPrinterXForm form(e2e::SchedulerPrinters());
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        ShowNow(form);
        ASSERT_EQ(Checked(form, "PrinterList"), defaultIndex);
        ClickItem(form, "PrinterList", other);
        // Makes sure the click took effect; without a changed selection the checks after closing
        // would pass for no reason.
        ASSERT_EQ(Checked(form, "PrinterList"), other);

        way.close(form);

        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(e2e::SchedulerPrinters().Current(), -1);
        EXPECT_EQ(e2e::SchedulerPrinters().CurrentDeviceName(), e2e::DefaultQueue());
        EXPECT_EQ(form.SavedPrinterIndex(), defaultIndex);
        ShowNow(form);
        EXPECT_EQ(Checked(form, "PrinterList"), defaultIndex);
        // Hidden again so that the next pass begins with a real showing.
        form.hide();
    }
}

TEST_F(PrinterXForm, OptionsKeepTheirStatesWhileHidden)
{
    TPrinterXForm form(e2e::SchedulerPrinters());
    ShowNow(form);
    ClickMark(form.findChild<QCheckBox*>("DuplexBox"));
    // Position 2 is "Dark", counting from 0 in Light, Medium, Dark, ExtraDark.
    ClickItem(form, "Darkness", 2);
    form.close();
    // The paper options hold after a close without OK, whereas a changed printer selection is
    // forgotten.
    EXPECT_TRUE(form.Paper().DuplexFlag);
    EXPECT_FALSE(form.Paper().LegalFlag);

    ShowNow(form);
    EXPECT_TRUE(form.findChild<QCheckBox*>("DuplexBox")->isChecked());
    EXPECT_EQ(Checked(form, "Darkness"), 2);
    ClickMark(form.findChild<QCheckBox*>("LegalBox"));
    // The second click on this box in the test: the first turned Duplex on, this one turns it off,
    // while Legal goes from off to on.
    ClickMark(form.findChild<QCheckBox*>("DuplexBox"));
    ClickOK(form);
    EXPECT_TRUE(form.Paper().LegalFlag);
    EXPECT_FALSE(form.Paper().DuplexFlag);
    EXPECT_EQ(Checked(form, "Darkness"), 2);
}

}  // namespace
}  // namespace fv
