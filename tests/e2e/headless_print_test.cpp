// PRINT and Save as PDF without a window (furlview --print, --pdf) through
// the private scheduler. Run in the test program under the fixed clock, a
// run's job is the very job PRINT sends from a window just opened on the same
// day, and its PDF file holds the driver job's text; run as a program
// without a display, it prints and tells its status.
#include "app/command_line.hpp"
#include "app/headless.hpp"
#include "e2e/cups_test_support.hpp"
#include "e2e/program_on_scheduler.hpp"
#include "platform/cups/printers.hpp"
#include "sampleday/sample_day.hpp"
#include "support/case_names.hpp"
#include "support/folder_files.hpp"
#include "support/pdf_tools.hpp"
#include "support/program_run.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace fv {
namespace {

const std::string kOptionsStart = "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";

std::string Drained(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// The run in this test program, on the scheduler's printers, under the
// clock the test fixed.
ProgramRun InProcess(const std::vector<std::string>& args)
{
    // The run keeps the lock of the test's profile until the test program
    // ends: one run on each profile.
    const CommandLine line = ParseCommandLine(args);
    EXPECT_TRUE(line.Headless());
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ProgramRun run;
    run.status = RunHeadless(line, e2e::SchedulerPrinters(), out, err);
    run.out = Drained(out);
    run.err = Drained(err);
    return run;
}

// A driver job's PDF without the moment it was made, the one thing in it that
// the program's clock does not set.
std::string WithoutCreationDate(std::string pdf)
{
    const std::string mark = "/CreationDate (D:";
    if (const std::size_t at = pdf.find(mark); at != std::string::npos)
        pdf.erase(at + mark.size(), pdf.find(')', at) - at - mark.size());
    return pdf;
}

// Whether text is the note of a job that went to queue: "PRINT: 12 sheets
// sent to FurlA." on a line.
bool IsPrintNote(const std::string& text, const std::string& queue)
{
    const std::string start = "PRINT: ";
    const std::string end = " sheets sent to " + queue + ".\n";
    if (text.size() <= start.size() + end.size() || text.rfind(start, 0) != 0 ||
        text.compare(text.size() - end.size(), end.size(), end) != 0)
        return false;
    const std::string count = text.substr(start.size(), text.size() - start.size() - end.size());
    return count.find_first_not_of("0123456789") == std::string::npos;
}

std::string PdfText(const std::string& pdf, const TempFolder& folder)
{
    return RunTool("pdftotext", {"-layout", QString::fromStdString(folder.Write("text.pdf", pdf)), "-"});
}

struct HeadlessCase {
    const char* what;
    char windowFlags;    // the options' print flags digit for the window's PRINT
    char runFlags;       // the digit the options hold for the run
    std::vector<std::string> args;
    bool otherQueue;     // the run prints on the queue that is not the default
};

void PrintTo(const HeadlessCase& c, std::ostream* os)
{
    *os << c.what;
}

const HeadlessCase kCases[] = {
    {"PCL landscape, mode and printer for the run", '7', '4', {"--print", "--mode", "7", "--printer", "OTHER"}, true},
    {"driver landscape, the saved mode on the current printer", '3', '3', {"--print"}, false},
};

class HeadlessPrint : public e2e::ProgramOnScheduler, public ::testing::WithParamInterface<HeadlessCase> {};

TEST_P(HeadlessPrint, SendsTheJobOfPrintInAWindowJustOpened)
{
    const HeadlessCase& c = GetParam();
    Start(c.windowFlags);
    const std::string window = Received([this] { ClickPrint(); });
    ASSERT_FALSE(window.empty());
    const std::string report = list().itemText(Report(0));
    program.reset();  // the window closed: the day merged back

    profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT", kOptionsStart + c.runFlags + "7\r\n");
    std::vector<std::string> args = c.args;
    for (std::string& arg : args)
        if (arg == "OTHER")
            arg = e2e::OtherQueue();
    const std::string queue = c.otherQueue ? e2e::OtherQueue() : e2e::DefaultQueue();
    ProgramRun run;
    const std::string headless = Received([&] { run = InProcess(args); }, queue);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(IsPrintNote(run.out, queue)) << run.out;
    EXPECT_EQ(headless.size(), window.size());
    EXPECT_TRUE(WithoutCreationDate(headless) == WithoutCreationDate(window)) << "another job than the window's PRINT";
    // Closed as the window closes: the reports merged back, the options
    // written with the mode they had.
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + report));
    const std::string options = profile.Read("QuillmarshData/Furlview/Exec/Furlview.OPT");
    EXPECT_EQ(options.substr(options.size() - 4), std::string(1, c.runFlags) + "7\r\n");
    EXPECT_NE(options, kOptionsStart + c.runFlags + "7\r\n") << "the options were not written";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessPrint, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return CaseName(info.param.what); });

class HeadlessPdf : public e2e::ProgramOnScheduler {};

TEST_F(HeadlessPdf, HoldsTheTextOfTheDriverJob)
{
    Start('2');
    const std::string window = Received([this] { ClickPrint(); });
    ASSERT_EQ(window.rfind("%PDF", 0), 0u);
    program.reset();

    TempFolder out;
    const std::string path = out.path() + "morning.pdf";
    const ProgramRun run = InProcess({"--pdf", path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Saved as PDF: " + path + "\n");
    const std::string text = PdfText(ReadBytes(path), out);
    EXPECT_NE(text.find("    4 09:03:07"), std::string::npos) << "no stamp in the PDF's text";
    EXPECT_TRUE(text == PdfText(window, out)) << "the PDF's text is not the driver job's";
    EXPECT_FALSE(out.Exists("morning.pdf.partial-write"));
}

// The program as a timer starts it: no display, the day file of the morning.
class HeadlessProgram : public e2e::SchedulerTest {
protected:
    // Runs the program and returns what the queue received from it (one
    // file per job).
    std::vector<std::string> Run(const QStringList& args, const std::string& queue, ProgramRun& run)
    {
        const auto before = e2e::ReceivedFiles(queue);
        const int lastJob = e2e::LastJobId();
        run = RunProgram(args);
        // The program has ended: a job it made is known to the scheduler.
        if (e2e::LastJobId() != lastJob)
            e2e::WaitForJobsAfter(lastJob);
        std::vector<std::string> received;
        const auto after = e2e::ReceivedFiles(queue);
        for (std::size_t i = before.size(); i < after.size(); ++i)
            received.push_back(ReadBytes(after[i]));
        return received;
    }

    TempProfile profile;
};

TEST_F(HeadlessProgram, PrintsWithoutADisplayAndTellsItsStatus)
{
    sampleday::WriteSampleDay(profile.base(), {});
    TempFolder in;
    const std::string friday =
        in.Write("friday.DAT", sampleday::ScrambleRaceData(sampleday::MakeDayText({2, 15339}), 15339));
    const QString other = QString::fromStdString(e2e::OtherQueue());

    ProgramRun run;
    std::vector<std::string> jobs =
        Run({"--print", "--day", QString::fromStdString(friday), "--printer", other, "--mode", "4"}, e2e::OtherQueue(), run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string kept = "Kept the day that was on view as " + profile.base() + "Archive/26Nov15.DAY\n";
    EXPECT_EQ(run.out.substr(0, kept.size()), kept);
    EXPECT_TRUE(run.out.size() > kept.size() && IsPrintNote(run.out.substr(kept.size()), e2e::OtherQueue())) << run.out;
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].rfind("\x1B" "E", 0), 0u) << "not a PCL stream";
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Data/Furlview.DAT"), ReadBytes(friday));

    // A driver mode needs no display either.
    jobs = Run({"--print", "--mode", "2"}, e2e::DefaultQueue(), run);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].rfind("%PDF", 0), 0u);

    jobs = Run({"--print", "--printer", "FurlNone"}, e2e::DefaultQueue(), run);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "furlview: Cannot print on FurlNone: the print scheduler has no such printer.\n");
    EXPECT_TRUE(jobs.empty());
    // Neither run wrote its mode into the options.
    const std::string options = profile.Read("QuillmarshData/Furlview/Exec/Furlview.OPT");
    EXPECT_EQ(options.substr(options.size() - 4), "27\r\n");
}

// A driver job without a paper chosen in the printer set-up is on the
// queue's own default paper, whatever the language says (C.UTF-8 would give
// A4): a queue on Letter gets Letter, one on A4 gets A4.
TEST_F(HeadlessProgram, ADriverJobIsOnTheQueuesDefaultPaper)
{
    sampleday::WriteSampleDay(profile.base(), {});
    TempFolder in;
    const std::string queue = e2e::DefaultQueue();
    struct Case { const char* media; const char* pageSize; };
    for (const Case& c : {Case{"na_letter_8.5x11in", "612 x 792 pts (letter)"},
                          Case{"iso_a4_210x297mm", "595 x 842 pts (A4)"}}) {
        SCOPED_TRACE(c.media);
        ASSERT_TRUE(e2e::RunClient("lpadmin -p " + queue + " -o media-default=" + c.media));
        ProgramRun run;
        const std::vector<std::string> jobs = Run({"--print", "--mode", "2"}, queue, run);
        ASSERT_EQ(jobs.size(), 1u) << run.err;
        const std::string pdf = in.Write("job.pdf", jobs[0]);
        const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
        EXPECT_NE(info.find(std::string("Page size:       ") + c.pageSize), std::string::npos) << info;
    }
    // The queue as the other tests know it again.
    EXPECT_TRUE(e2e::RunClient("lpadmin -p " + queue + " -R media-default"));
}

// A timer's manager stops a run (SIGTERM) while the scheduler does not
// answer: the run gives up its wait at once, says why, and has changed
// nothing. The scheduler runs again afterwards.
TEST_F(HeadlessProgram, AStopSignalEndsARunThatWaitsForTheSchedulerAndLosesNothing)
{
    sampleday::WriteSampleDay(profile.base(), {});
    ProgramRun run;
    ASSERT_TRUE(Run({"--list"}, e2e::DefaultQueue(), run).empty());
    ASSERT_EQ(run.status, 0);
    const FolderFiles before = EntriesUnder(profile.path());
    const pid_t scheduler = std::stoi(e2e::SchedulerControl("pid").value_or("0"));
    ASSERT_GT(scheduler, 0);

    ::kill(scheduler, SIGSTOP);
    QProcess stopped;
    StartProgram(stopped, {"--print"});
    // Well inside the time the program waits for an answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto signalled = std::chrono::steady_clock::now();
    stopped.terminate();
    run = Finished(stopped);
    const auto took = std::chrono::steady_clock::now() - signalled;
    ::kill(scheduler, SIGCONT);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "furlview: Stopped by a signal.\n");
    EXPECT_LT(took, std::chrono::seconds(3)) << "the run waited on after the signal";
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
}

// A driver job killed at any moment, or ended by a second stop signal,
// leaves nothing of its document in the temporary folder: the document has
// no name there. (It prints on a queue of its own, whose jobs the killed runs
// leave unfinished and which goes with them.)
TEST_F(HeadlessProgram, AKilledDriverJobLeavesNothingInTheTemporaryFolder)
{
    const std::string queue = "FurlKilled";
    ASSERT_TRUE(e2e::RunClient("lpadmin -p " + queue + " -E -v socket://127.0.0.1:9 -m raw"));
    sampleday::WriteRaceDataFile(profile.base(), sampleday::MakeLargeDayText(8), 15338);
    TempFolder tmp;
    const std::map<QString, QString> env{{"TMPDIR", QString::fromStdString(tmp.path())}};
    const QStringList args{"--print", "--mode", "2", "--printer", QString::fromStdString(queue)};
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun whole = RunProgram(args, env);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(whole.status, 0) << whole.err;

    for (int tenths : {4, 6, 8}) {
        for (bool twoSignals : {false, true}) {
            SCOPED_TRACE(std::to_string(tenths) + "/10 of the job" + (twoSignals ? ", two stop signals" : ", killed"));
            QProcess run;
            StartProgram(run, args, env);
            std::this_thread::sleep_for(took * tenths / 10);
            if (twoSignals) {
                ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
            } else {
                run.kill();
            }
            run.waitForFinished(30000);
            EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
        }
    }
    EXPECT_TRUE(e2e::RunClient("lpadmin -x " + queue));
}

}  // namespace
}  // namespace fv
