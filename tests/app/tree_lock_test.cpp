// The lock belongs to the folder tree: whatever a run's session or
// environment, a run on a tree that another run holds is refused and touches
// nothing of it.
#include "app/headless.hpp"
#include "app/program.hpp"
#include "sampleday/sample_day.hpp"
#include "support/folder_files.hpp"
#include "support/program_run.hpp"

#include <QProcess>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace fv {
namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Waits until the files under the profile stand still: the window has taken
// its day in.
FolderFiles SettledFiles(const TempProfile& profile, const std::string& report)
{
    FolderFiles last;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        FolderFiles now = EntriesUnder(profile.path());
        if (now == last && now.count("QuillmarshData/Furlview/" + report))
            return now;
        last = std::move(now);
    }
    ADD_FAILURE() << "the window did not take its day in";
    return last;
}

// The window runs as a process in one session; a run without a window and a
// second window come from another session (another runtime folder) and from
// a timer or `su` (none). Both are refused, the window's report files stay
// as they are, and the window's close puts the day's text back byte for byte.
TEST(TreeLock, RunsFromAnotherSessionAreRefusedWhileTheWindowHoldsTheTree)
{
    TempProfile profile;
    TempFolder otherRuntime;
    ::chmod(otherRuntime.path().c_str(), 0700);
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string report = sampleday::ReportNamesOf({}).at(0);
    // The day's text as a close leaves it, and no race-data file to decode
    // again: the window takes that text in.
    ASSERT_EQ(RunProgram({"--list"}).status, 0);
    std::filesystem::remove(profile.Base("Data/Furlview.DAT"));
    const std::string dayText = profile.Read("QuillmarshData/Furlview/Furlview.TXT");
    ASSERT_FALSE(dayText.empty());

    QProcess window;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    window.setProcessEnvironment(environment);
    window.start(FV_PROGRAM, {});
    const FolderFiles whileOpen = SettledFiles(profile, report);

    for (const QString& runtime : {Q(otherRuntime.path()), QString()}) {
        const std::map<QString, QString> env{{"XDG_RUNTIME_DIR", runtime}};
        const ProgramRun list = RunProgram({"--list"}, env);
        EXPECT_EQ(list.status, 1) << runtime.toStdString();
        EXPECT_EQ(list.err, std::string("furlview: ") + kRunningMessage + "\n");
        EXPECT_EQ(list.out, "");
        // A second window, here without a display: the message on standard error.
        const ProgramRun second = RunProgram({}, env);
        EXPECT_EQ(second.status, 1) << runtime.toStdString();
        EXPECT_EQ(second.err, std::string("furlview: ") + kOneInstanceMessage + "\n");
    }
    EXPECT_EQ(Differences(whileOpen, EntriesUnder(profile.path())), "");

    window.terminate();  // closes the window the normal way
    const ProgramRun closed = Finished(window);
    EXPECT_EQ(closed.status, 0) << closed.err;
    const std::string closedText = profile.Read("QuillmarshData/Furlview/Furlview.TXT");
    EXPECT_TRUE(closedText == dayText) << "the day's text has " << closedText.size() << " bytes, not "
                                       << dayText.size();
    EXPECT_FALSE(profile.Exists("QuillmarshData/Furlview/" + report));
}

// Something that is not a file stands at the lock's name: a run without a
// window cannot know that nobody else works on the tree, so it says why and
// does nothing.
TEST(TreeLock, ARunWithoutAWindowThatCannotLockTheTreeDoesNothing)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    ASSERT_EQ(RunProgram({"--list"}).status, 0);
    const std::string lock = profile.Base(kInstanceLockName);
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    const FolderFiles before = EntriesUnder(profile.path());

    const ProgramRun run = RunProgram({"--list"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("furlview: Cannot make the lock file \"" + lock + "\".", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Differences(before, EntriesUnder(profile.path())), "");
}

}  // namespace
}  // namespace fv
