// The day's print log file: what a job's entry keeps comes back as it was
// written (names with tabs and the escape character, the reason of a failed
// job), a job's later steps take the place of its entry, the day's entries
// alone are kept, and lines that do not read as an entry are passed over.
#include "printing/print_log.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv {
namespace {

PrintLogEntry Entry(std::string date, std::string time, int job, JobStep step, std::string text)
{
    PrintLogEntry entry;
    entry.date = std::move(date);
    entry.time = std::move(time);
    entry.printer = "Laser/duplex";
    entry.mode = 7;
    entry.paper = {true, false};
    entry.copies = 2;
    entry.sheets = 91;
    entry.job = job;
    entry.status.step = step;
    entry.status.text = std::move(text);
    entry.reports = {"AQU~E", "odd\tname%41\r\n\x1B"};
    return entry;
}

TEST(PrintLog, EntriesComeBackAsWritten)
{
    TempFolder folder;
    const std::string path = folder.path() + "Furlview.LOG";
    EXPECT_TRUE(ReadPrintLog(path).empty());

    PrintLogEntry failed = Entry("2015-11-26", "09:03:07", 0, JobStep::NotSent,
                                 "not sent: Cannot print on Laser: the printer is not available");
    failed.what = PrintLogEntry::What::View;
    failed.reports = {"/home/u/QuillmarshData/Furlview/AQU~E"};
    const PrintLogEntry sent = Entry("2015-11-26", "09:04:00", 12, JobStep::Sent, "2 copies of 91 sheets sent to Laser");
    RecordPrintJob(path, failed);
    RecordPrintJob(path, sent);
    EXPECT_EQ(ReadPrintLog(path), (std::vector<PrintLogEntry>{failed, sent}));

    // A later step of the same job takes its place; the status cell's
    // letters are not kept.
    PrintLogEntry printed = sent;
    printed.status = {JobStep::Printed, "2 copies of 91 sheets printed on Laser", "printed"};
    RecordPrintJob(path, printed);
    printed.status.cell.clear();
    EXPECT_EQ(ReadPrintLog(path), (std::vector<PrintLogEntry>{failed, printed}));
    EXPECT_TRUE(ReadPrintLog(path)[0].status.Failed());
    EXPECT_FALSE(ReadPrintLog(path)[1].status.Failed());
}

TEST(PrintLog, KeepsTheDaysEntriesAndPassesOverBrokenLines)
{
    TempFolder folder;
    const std::string path = folder.path() + "Furlview.LOG";
    RecordPrintJob(path, Entry("2015-11-25", "18:00:00", 3, JobStep::Printed, "printed"));
    const PrintLogEntry today = Entry("2015-11-26", "09:00:00", 4, JobStep::Cancelled, "cancelled");
    RecordPrintJob(path, today);
    EXPECT_EQ(ReadPrintLog(path), std::vector<PrintLogEntry>{today});

    const std::string good = folder.Read("Furlview.LOG");
    const char* broken[] = {
        "2015-11-26\t09:00:01\tX\tLaser\t7\t0\t0\t1\t3\t5\tsent\tsent\tA",        // an unknown kind of job
        "2015-11-26\t09:00:01\tP\tLaser\t9\t0\t0\t1\t3\t5\tsent\tsent\tA",        // no such print mode
        "2015-11-26\t09:00:01\tP\tLaser\t7\t0\t0\t1\t-3\t5\tsent\tsent\tA",       // a count below zero
        "2015-11-26\t09:00:01\tP\tLaser\t7\t0\t0\t1\t3\t5\tflying\tsent\tA",      // an unknown step
        "2015-11-26\t09:00:01\tP\tLaser\t7\t0\t0\t1\t3\t5\tsent\tsent %4",        // a cut escape
        "2015-11-26\t09:00:01\tP\tLaser",                                           // too few fields
        "2015-11-26\t09:00:01\tP\tLaser\t7\t0\t0\t1\t3\t5\tsent\tsent\tA\t../../x",  // a report elsewhere
        "2015-11-26\t09:00:01\tP\tLaser\t7\t0\t0\t1\t3\t5\tsent\tsent\tA\t..",      // the parent folder
    };
    std::string text = good;
    for (const char* line : broken)
        text += std::string(line) + "\r\n";
    folder.Write("Furlview.LOG", text);
    EXPECT_EQ(ReadPrintLog(path), std::vector<PrintLogEntry>{today});
}

}  // namespace
}  // namespace fv
