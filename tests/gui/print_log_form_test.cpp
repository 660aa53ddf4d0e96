// The day's print jobs dialog: a row a job with what the user needs to know
// of it, and "Send Again" offered for a job that did not print, not for one
// that printed or is still under way.
#include "printing/forms/print_log_form.hpp"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace fv {
namespace {

PrintLogEntry Job(std::string time, JobStep step, std::string outcome)
{
    PrintLogEntry entry;
    entry.date = "2015-11-26";
    entry.time = std::move(time);
    entry.printer = "Laser";
    entry.mode = 7;
    entry.copies = 2;
    entry.sheets = 91;
    entry.job = 12;
    entry.status = {step, std::move(outcome), ""};
    entry.reports = {"E1-Aqu.RPT", "E1-CDx.RPT"};
    return entry;
}

TEST(PrintLogForm, ListsTheDaysJobsAndSendsAFailedOneAgain)
{
    const std::vector<PrintLogEntry> jobs = {
        Job("07:30:02", JobStep::Printed, "2 copies of 91 sheets printed on Laser"),
        Job("09:03:07", JobStep::Cancelled, "Laser: the job was cancelled on the printer"),
        Job("09:10:00", JobStep::Printing, "printing on Laser"),
        Job("09:12:00", JobStep::NotSent, "not sent: Cannot print on Laser: the printer is not available"),
    };
    TPrintLogForm form(jobs);
    form.show();
    auto* table = form.findChild<QTableWidget*>("JobTable");
    auto* again = form.findChild<QPushButton*>("SendAgain");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(table->rowCount(), 4);
    const char* first[] = {"07:30:02", "Laser", "PCL Landscape", "E1-Aqu.RPT, E1-CDx.RPT", "2 x 91",
                           "2 copies of 91 sheets printed on Laser"};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(table->item(0, column)->text().left(static_cast<int>(std::strlen(first[column]))).toStdString(),
                  first[column])
            << column;

    // The latest job is selected at the start.
    EXPECT_EQ(table->currentRow(), 3);
    const bool offered[] = {false, true, false, true};
    for (int row = 0; row < 4; ++row) {
        table->selectRow(row);
        EXPECT_EQ(again->isEnabled(), offered[row]) << row;
    }
    table->selectRow(1);
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_TRUE(form.SendAgain());
    EXPECT_EQ(*form.SendAgain(), jobs[1]);
}

}  // namespace
}  // namespace fv
