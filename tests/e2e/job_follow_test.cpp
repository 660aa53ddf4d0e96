// A print job followed to paper on the private scheduler, on a queue whose
// printer is a loopback port that the test opens and closes: printed whole,
// the printer not answering (the scheduler retries), the queue stopped before
// PRINT, the job cancelled on the scheduler, the scheduler gone in the
// middle. The window's status cell and note tell each case, and so do the
// exit status and the lines of furlview --print --wait.
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/core/files.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/status_bar.hpp"
#include "printing/forms/print_log_form.hpp"
#include "sampleday/sample_day.hpp"
#include "state/folder_tree.hpp"
#include "support/case_names.hpp"
#include "support/program_run.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace fv {
namespace {

using namespace std::chrono_literals;

const std::string kQueue = "FurlWatch";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A printer on a loopback port: while open it takes every job sent to it
// whole; while closed the port refuses, and the scheduler's backend retries.
class LoopbackPrinter {
public:
    ~LoopbackPrinter() { Close(); }

    void Open()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(listener_, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener_, 4), 0);
        socklen_t size = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        stop_ = false;
        thread_ = std::thread([this] { Serve(); });
    }
    void Close()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
        listener_ = -1;
    }
    int port() const { return port_; }
    int jobs() const { return jobs_; }

private:
    void Serve()
    {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            char buffer[65536];
            for (;;) {
                pollfd data{client, POLLIN, 0};
                if (::poll(&data, 1, 50) == 0) {
                    if (stop_)
                        break;
                    continue;
                }
                if (::read(client, buffer, sizeof buffer) <= 0) {
                    ++jobs_;
                    break;
                }
            }
            ::close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> jobs_{0};
    std::thread thread_;
};

// Waits, with the event loop turning, until `done` holds or the limit is up.
bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// The one job the queue has after `before`; 0 while there is none.
int JobAfter(int before)
{
    for (const e2e::Job& job : e2e::AllJobs())
        if (job.id > before && job.queue == kQueue)
            return job.id;
    return 0;
}

enum class Case { Printed, PrinterGone, QueueStopped, Cancelled, SchedulerGone };

struct FollowCase {
    const char* what;
    Case happens;
    // What the window shows once the case has played out: the cell's
    // letters and a text of the note.
    std::string cell;
    std::string note;
    // The run without a window: its exit status and a text its last line on
    // standard output (status 0) or standard error holds.
    int status;
    std::string told;
};

void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << c.what;
}

const FollowCase kCases[] = {
    {"printed whole", Case::Printed, "printed", " printed on " + kQueue + ".", 0,
     "printed on " + kQueue},
    {"the printer does not answer", Case::PrinterGone, "printing",
     "PRINT: printing on " + kQueue + ": The printer may not exist or is unavailable at this time.", 1,
     "did not end within 4 seconds (printing on " + kQueue + ": The printer may not exist"},
    {"the queue stopped before PRINT", Case::QueueStopped, "", "", 1, kQueue + " is stopped: Out of paper in tray 2"},
    {"the job cancelled on the scheduler", Case::Cancelled, "cancelled",
     "PRINT: " + kQueue + ": the job was cancelled on the printer.", 1, "the job was cancelled on the printer"},
    {"the scheduler gone in the middle", Case::SchedulerGone, "unknown",
     "PRINT: " + kQueue + ": the print scheduler does not answer, so whether the job printed is not known yet.", 1,
     "does not answer, so whether the job printed is not known yet"},
};

class JobFollowing : public e2e::ProgramOnScheduler, public ::testing::WithParamInterface<FollowCase> {
protected:
    void SetUp() override
    {
        ProgramOnScheduler::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam().happens == Case::SchedulerGone && !e2e::SchedulerControl("pid"))
            GTEST_SKIP() << "the wrapper offers no scheduler control helper";
        printer.Open();
        ASSERT_TRUE(e2e::RunClient("lpadmin -p " + kQueue + " -E -v socket://127.0.0.1:" +
                                   std::to_string(printer.port()) + " -m raw"));
        e2e::SchedulerPrinters().Reread();
        ASSERT_GE(e2e::SchedulerPrinters().IndexOf(kQueue), 0);
    }
    void TearDown() override
    {
        program.reset();
        if (e2e::SchedulerControl("pid")) {
            EXPECT_TRUE(e2e::SchedulerControl("start"));
        }
        e2e::RunClient("cancel -a " + kQueue);
        e2e::RunClient("lpadmin -x " + kQueue);
        printer.Close();
        ProgramOnScheduler::TearDown();
    }

    // Plays the case out on a job that has gone to the queue (and is in it
    // after `before`); false when the job never came.
    bool PlayOut(Case happens, int before)
    {
        int job = 0;
        if (!WaitFor([&] { return (job = JobAfter(before)) != 0; }))
            return false;
        switch (happens) {
        case Case::Printed:
        case Case::PrinterGone:
        case Case::QueueStopped:
            break;
        case Case::Cancelled:
            EXPECT_TRUE(e2e::RunClient("cancel " + std::to_string(job)));
            break;
        case Case::SchedulerGone:
            EXPECT_TRUE(e2e::SchedulerControl("stop"));
            break;
        }
        return true;
    }

    // Sets the queue up for the case, before the job goes.
    void Prepare(Case happens)
    {
        if (happens != Case::Printed)
            printer.Close();
        if (happens == Case::QueueStopped) {
            ASSERT_TRUE(e2e::RunClient("cupsdisable -r 'Out of paper in tray 2' " + kQueue));
        }
    }

    LoopbackPrinter printer;
};

TEST_P(JobFollowing, TheWindowTellsWhereThePrintJobIs)
{
    const FollowCase& c = GetParam();
    Start('7');
    e2e::SchedulerPrinters().SetCurrent(e2e::SchedulerPrinters().IndexOf(kQueue));
    // One report is enough: its sheet is the job.
    for (int row = 0; row < list().itemCount(); ++row)
        list().setChecked(row, row == Report(0));
    Prepare(c.happens);
    QLabel* cell = program->form->findChild<QLabel*>("PrintStatus");
    const int before = e2e::LastJobId();

    if (c.happens == Case::QueueStopped) {
        // Told before anything is composed; not printing sends nothing.
        SetNextYesNoAnswer(false);
        ClickPrint();
        EXPECT_EQ(LastYesNoQuestion(), kQueue + " is stopped: Out of paper in tray 2. Print anyway?");
        EXPECT_EQ(e2e::LastJobId(), before);
        EXPECT_EQ(cell->text().toStdString(), "");
        EXPECT_FALSE(FileExists(CaselessPath(profile.base(), kPrintFile)));
        // Printing anyway: the job waits on the stopped queue, and says why.
        SetNextYesNoAnswer(true);
        ClickPrint();
        ASSERT_TRUE(PlayOut(c.happens, before));
        EXPECT_TRUE(WaitFor([&] { return cell->text() == "stopped"; })) << cell->text().toStdString();
        EXPECT_EQ(JobStateText(program->form).toStdString(),
                  "PRINT: " + kQueue + " is stopped: Out of paper in tray 2.");
        return;
    }

    ClickPrint();
    // Handed over: the texts PRINT has always left.
    const std::string sent = StatusNoteText(program->form).toStdString();
    EXPECT_TRUE(sent.rfind("PRINT: ", 0) == 0 && Contains(sent, " sent to " + kQueue + ".")) << sent;
    ASSERT_TRUE(PlayOut(c.happens, before));
    EXPECT_TRUE(WaitFor([&] { return Contains(JobStateText(program->form).toStdString(), c.note); }))
        << JobStateText(program->form).toStdString();
    EXPECT_EQ(cell->text().toStdString(), c.cell);
    EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
    if (c.happens == Case::Printed) {
        EXPECT_EQ(printer.jobs(), 1);
    }
    if (c.happens == Case::Cancelled) {
        // The day's print jobs list it, and it can be sent again, once the
        // printer is there.
        printer.Open();
        int rows = -1;
        std::string outcome;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TPrintLogForm*>(QApplication::activeModalWidget());
            if (!form)
                return;
            auto* table = form->findChild<QTableWidget*>("JobTable");
            rows = table->rowCount();
            outcome = table->item(rows - 1, 5)->text().toStdString();
            form->findChild<QPushButton*>("SendAgain")->click();
        });
        const int again = e2e::LastJobId();
        program->form->findChild<QAction*>("PrintLogMenu")->trigger();
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(outcome, kQueue + ": the job was cancelled on the printer");
        ASSERT_TRUE(PlayOut(Case::Printed, again));
        EXPECT_TRUE(WaitFor([&] { return cell->text() == "printed"; })) << cell->text().toStdString();
        EXPECT_EQ(printer.jobs(), 1);
        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
    }

    // A job not done when the window closes stays on the scheduler, and the
    // close says so.
    const bool waits = c.happens == Case::PrinterGone || c.happens == Case::SchedulerGone;
    program->form->close();
    if (waits) {
        ASSERT_EQ(program->messages.texts.size(), 1u);
        EXPECT_EQ(program->messages.texts[0], "The print job on " + kQueue + " is not done yet (" +
                                                  c.note.substr(7, c.note.size() - 8) +
                                                  "): the print scheduler keeps it and prints it when it can.");
    } else {
        EXPECT_TRUE(program->messages.texts.empty()) << program->messages.texts.front();
    }
    if (c.happens == Case::PrinterGone) {
        bool kept = false;
        for (const e2e::Job& job : e2e::AllJobs())
            kept = kept || (job.id == JobAfter(before) && job.state == IPP_JSTATE_PROCESSING);
        EXPECT_TRUE(kept) << "the job did not stay on the scheduler";
    }
}

TEST_P(JobFollowing, PrintWaitEndsWithTheJob)
{
    const FollowCase& c = GetParam();
    sampleday::WriteSampleDay(profile.base(), {});
    Prepare(c.happens);
    const int before = e2e::LastJobId();
    QProcess process;
    StartProgram(process, {"--print", "--printer", QString::fromStdString(kQueue), "--wait-for",
                           c.happens == Case::Printed ? "60" : "4"},
                 {});
    ASSERT_TRUE(PlayOut(c.happens, before));
    const ProgramRun done = Finished(process);

    EXPECT_EQ(done.status, c.status) << done.err;
    const std::string& lines = c.status == 0 ? done.out : done.err;
    const std::size_t lastLine = lines.rfind('\n', lines.size() - 2);
    const std::string last = lines.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
    EXPECT_NE(last.find(c.told), std::string::npos) << "out:\n" << done.out << "err:\n" << done.err;
    if (c.status != 0) {
        EXPECT_EQ(done.out.find("printed on"), std::string::npos) << done.out;
    }
    // The day's print log keeps where the job ended, for the window.
    const std::vector<PrintLogEntry> log = ReadPrintLog(CaselessPath(profile.base(), kPrintLogFile));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].status.step == JobStep::Printed, c.status == 0) << log[0].status.text;
    EXPECT_EQ(log[0].status.Failed(), c.happens == Case::Cancelled) << log[0].status.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, JobFollowing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
}  // namespace fv
