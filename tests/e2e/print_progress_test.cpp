// PRINT with its progress, through the private scheduler: the job's stages
// show as it composes and sends, and a Cancel early, in the middle or while
// the job goes to the printer leaves nothing on the printer, no job waiting,
// no work file, and the PRINT button and its cell as before the job.
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/work_progress.hpp"
#include "state/folder_tree.hpp"
#include "support/progress_watch.hpp"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fv {
namespace {

using namespace std::chrono_literals;

// Drives PRINT in the real main window against the private scheduler, once letting each job finish
// and once cancelling it at a chosen stage. Each round starts the program with a print flag, notes
// the queue's received files and the last job number, sets up a ProgressWatch, clicks, and
// compares the scheduler and the window with what was noted. The notes and the watch have to come
// before the click, because the job's stages go by while the click is being handled. Rounds share
// one fixture and one scheduler, so each ends by destroying its program and judges differences,
// not absolute counts.
class PrintProgress : public e2e::ProgramOnScheduler {
protected:
    void SetUp() override
    {
        ProgramOnScheduler::SetUp();
        // This runs even when the base SetUp skipped the test, because a skip returns only from
        // the function it is in; TearDown runs then too and undoes it.
        SetProgressTiming({0ms, 0ms});
    }
    void TearDown() override
    {
        // The timing is not held by the fixture, so without this reset later tests in the process
        // would inherit the zero delays.
        SetProgressTiming({});
        ProgramOnScheduler::TearDown();
    }
    void ClickPrint() { QTest::mouseClick(program->form->findChild<QPushButton*>("PrintButton"), Qt::LeftButton); }
    std::string Cell() { return program->form->findChild<QLabel*>("PrintStatus")->text().toStdString(); }

    // The driver documents waiting to be sent, in the temporary folder.
    static int ScratchDocuments()
    {
        const char* tmp = std::getenv("TMPDIR");
        int count = 0;
        // A search limited to position 0 matches only at the start of the name, so each comparison
        // adds 1 for a name with the prefix and 0 for others.
        for (const auto& entry : std::filesystem::directory_iterator(tmp && *tmp ? tmp : "/tmp"))
            count += entry.path().filename().string().rfind("furlview-job-", 0) == 0;
        return count;
    }
};

TEST_F(PrintProgress, PrintShowsItsStagesAndTheJobArrives)
{
    for (char mode : {'2', '7'}) {
        SCOPED_TRACE(mode);
        Start(mode);
        const std::string queue = e2e::DefaultQueue();
        const auto filesBefore = e2e::ReceivedFiles(queue);
        const int before = e2e::LastJobId();
        ProgressWatch watch;
        ClickPrint();
        const auto jobs = e2e::WaitForJobsAfter(before);
        // Stops here on any other count, since the next line reads jobs[0].
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
        EXPECT_EQ(e2e::ReceivedFiles(queue).size(), filesBefore.size() + 1);
        const std::vector<std::string> texts = watch.Texts();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const std::string& t) { return Begins(t, "Gathering report 1 of "); }));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return Begins(t, "Composing"); }));
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t == "Sending to " + queue; }));
        EXPECT_TRUE(e2e::HandedOverCell(Cell())) << Cell();
        program.reset();
    }
}

TEST_F(PrintProgress, ACancelAtAnyPointLeavesNothingBehind)
{
    struct Case {
        const char* name;
        char mode;
        // Given a progress text, answers whether to cancel there. The space ending "Gathering
        // report 2 " matters: "Gathering report 2 of 30" matches, "Gathering report 20 of 30" does
        // not.
        std::function<bool(const std::string&)> when;
    } cases[] = {
        {"driver, early", '2', [](const std::string& t) { return Begins(t, "Gathering report 2 "); }},
        {"driver, in the middle", '2', HalfTheSheets},
        {"driver, while sending", '2', [](const std::string& t) { return Begins(t, "Sending to "); }},
        {"PCL, while composing", '7', [](const std::string& t) { return t == "Composing"; }},
        {"PCL, while sending", '7', [](const std::string& t) { return Begins(t, "Sending to "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.mode);
        const std::string queue = e2e::DefaultQueue();
        const auto filesBefore = e2e::ReceivedFiles(queue);
        const int before = e2e::LastJobId();
        // The temporary folder may already hold such documents, so the check after the cancel is
        // for an unchanged count, not for zero.
        const int scratchBefore = ScratchDocuments();
        ProgressWatch watch(c.when);
        ClickPrint();
        // Without this a condition that never matched would let the job print, and the checks
        // below would be about no cancel.
        EXPECT_TRUE(watch.clicked);
        // A job begun is cancelled on the scheduler; none reaches the printer.
        EXPECT_TRUE(e2e::JobsTakenBack(before, queue, filesBefore.size(), std::string::npos));
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPrintFile)));
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPclOutputFile)));
        EXPECT_EQ(ScratchDocuments(), scratchBefore);
        EXPECT_TRUE(program->form->findChild<QPushButton*>("PrintButton")->isEnabled());
        EXPECT_EQ(Cell(), "") << "neither \"----\" nor \"-OK-\" after a cancel";
        EXPECT_TRUE(program->messages.texts.empty());
        program.reset();
    }
}

}  // namespace
}  // namespace fv
