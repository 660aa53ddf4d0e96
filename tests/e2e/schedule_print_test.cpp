// The simulcast schedule printed from the main window on the private
// scheduler's default queue: the queue receives the document as PDF, whose
// text must hold the schedule lines of the checked tracks, in order, under
// the race date on every page.
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/cups/printers.hpp"
#include "sampleday/sample_day.hpp"
#include "schedule/forms/simo_opts_form.hpp"
#include "state/folder_tree.hpp"
#include "support/pdf_tools.hpp"
#include "support/program_fixture.hpp"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fv {
namespace {

// A text with every run of blanks made one blank, and none at either end.
std::string Squeezed(const std::string& text)
{
    std::istringstream words(text);
    std::string word, out;
    while (words >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

// The text of a PDF page by page, as pdftotext lays it out.
std::vector<std::vector<std::string>> PdfPages(const std::string& pdfPath)
{
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : RunTool("pdftotext", {"-layout", QString::fromStdString(pdfPath), "-"})) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c == '\n') {
            if (!Squeezed(line).empty())
                pages.back().push_back(Squeezed(line));
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (pages.back().empty())
        pages.pop_back();
    return pages;
}

class SchedulePrint : public e2e::ProgramOnScheduler {
protected:
    void SetUp() override
    {
        ProgramOnScheduler::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            Start();
    }

    // Prints with "Print Simo Schedule" and returns the pages of the one PDF
    // the default queue received.
    std::vector<std::vector<std::string>> PrintAndReadBack()
    {
        const auto filesBefore = e2e::ReceivedFiles(e2e::DefaultQueue());
        const int before = e2e::LastJobId();
        QTest::mouseClick(program->form->findChild<QPushButton*>("PrintSimo"), Qt::LeftButton);
        const auto jobs = e2e::WaitForJobsAfter(before);

        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
        EXPECT_EQ(jobs.size(), 1u);
        for (const e2e::Job& job : jobs) {
            EXPECT_EQ(job.queue, e2e::DefaultQueue());
            EXPECT_EQ(job.state, IPP_JSTATE_COMPLETED);
        }
        const auto received = e2e::ReceivedFiles(e2e::DefaultQueue());
        if (received.size() != filesBefore.size() + 1) {
            ADD_FAILURE() << "the queue received " << received.size() - filesBefore.size() << " files";
            return {};
        }
        EXPECT_EQ(ReadBytes(received.back()).substr(0, 5), "%PDF-");
        return PdfPages(received.back());
    }
    static std::string PrintedPart(const std::string& line) { return Squeezed(line.substr(8, 32)); }
    const std::string date = sampleday::DateText(sampleday::Options{}.dayNumber);
};

TEST_F(SchedulePrint, TheCheckedTracksLinesArriveInOrderOnTheQueue)
{
    RunState& state = program->state;
    ReportList& list = program->list();
    // Two tracks' reports unchecked: their races drop out of the schedule.
    const std::set<std::string> dropped = {"Aqu", "Tam"};
    for (int row = 0; row < list.itemCount(); ++row) {
        const std::string name = list.itemText(row);
        if (name.size() >= 6 && dropped.count(name.substr(3, 3)))
            list.setChecked(row, false);
    }
    std::vector<std::string> expected;
    for (const std::string& line : state.day.ScheduleLines) {
        if (!dropped.count(line.substr(19, 3)))
            expected.push_back(line);
    }
    ASSERT_EQ(expected.size(), 47u);
    // At most 32 lines a page: two pages, the second half not beside the first.
    state.ScheduleMaximum = 32;
    const std::string onView = state.CurrentViewFile;
    ASSERT_FALSE(onView.empty());

    const auto pages = PrintAndReadBack();
    EXPECT_EQ(ReadAllLines(state.Path(kScheduleList)), expected);
    EXPECT_EQ(state.CurrentViewFile, onView);
    EXPECT_EQ(program->form->ViewerText(), ReadLinesJoined(onView)) << "the file on view is back";
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> printed;
    for (const auto& page : pages) {
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.front(), date) << "every page starts with the race date";
        printed.insert(printed.end(), page.begin() + 1, page.end());
    }
    EXPECT_EQ(pages[0].size(), 1u + 32u);
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(printed[k], PrintedPart(expected[k])) << "line " << k + 1;
}

// The 2-up box counts as it stands when the first column is full, even when
// the dialog was closed without OK.
TEST_F(SchedulePrint, TwoUpPutsBothHalvesOnOneSheetSideBySide)
{
    RunState& state = program->state;
    state.ScheduleMaximum = 32;
    program->windows.simoOpts->findChild<QCheckBox*>("x2")->setChecked(true);
    ASSERT_FALSE(state.ScheduleTwoUp);
    const std::vector<std::string>& lines = state.day.ScheduleLines;
    ASSERT_EQ(lines.size(), 57u) << "every track is checked at the start";

    const auto pages = PrintAndReadBack();

    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];
    ASSERT_EQ(page.size(), 1u + 32u);
    EXPECT_EQ(page[0], date + " " + date);
    for (std::size_t r = 0; r < 32; ++r) {
        const std::string left = PrintedPart(lines[r]);
        EXPECT_EQ(page[r + 1], r + 32 < lines.size() ? left + " " + PrintedPart(lines[r + 32]) : left)
            << "row " << r + 1;
    }
}

// A printer that cannot take the document (here: no room for the spool
// copy Qt writes first) is reported, nothing reaches a queue, and the viewer
// shows the file on view again.
TEST_F(SchedulePrint, APrinterFailureIsReportedAndTheFileOnViewComesBack)
{
    const std::string onView = program->state.CurrentViewFile;
    ASSERT_FALSE(onView.empty());
    const int before = e2e::LastJobId();
    const char* tmp = std::getenv("TMPDIR");
    const std::string savedTmp = tmp ? tmp : "";
    ::setenv("TMPDIR", (profile.path() + "no-such-folder").c_str(), 1);

    QTest::mouseClick(program->form->findChild<QPushButton*>("PrintSimo"), Qt::LeftButton);

    if (tmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(program->messages.texts.size(), 1u);
    EXPECT_EQ(program->messages.texts[0], "Cannot print on " + e2e::DefaultQueue());
    EXPECT_EQ(e2e::LastJobId(), before);
    EXPECT_EQ(ReadAllLines(program->state.Path(kScheduleList)), program->state.day.ScheduleLines)
        << "the list keeps the selection (every track is checked)";
    EXPECT_EQ(program->state.CurrentViewFile, onView);
    EXPECT_EQ(program->form->ViewerText(), ReadLinesJoined(onView));
}

}  // namespace
}  // namespace fv
