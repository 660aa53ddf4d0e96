// A race-data file named on the command line: opened by the start it is
// given to, or handed over to the copy that already runs.
#include "app/program.hpp"
#include "browser/forms/main_form.hpp"
#include "platform/core/instance_door.hpp"
#include "platform/widgets/dialogs.hpp"
#include "sampleday/sample_day.hpp"
#include "support/program_fixture.hpp"
#include "support/runtime_folder.hpp"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fv {
namespace {

std::string DayFileOf(unsigned seed, unsigned short dayNumber)
{
    return sampleday::ScrambleRaceData(sampleday::MakeDayText({seed, dayNumber}), dayNumber);
}

// A new user's first start: `furlview FILE` on a home without the folder
// tree, run as the desktop runs it.
TEST(DayFileStart, TheFirstStartWithAFileMakesTheTreeAndListsThatDay)
{
    TempProfile profile(false);
    const std::string day = DayFileOf(2, 15339);
    const std::string file = profile.Write("Downloads/day.DAT", day);
    const std::string report = sampleday::ReportNamesOf({2, 15339}).at(0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::chdir(profile.path().c_str());
        ::execl(FV_PROGRAM, FV_PROGRAM, "Downloads/day.DAT", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool listed = false;
    while (!listed && std::chrono::steady_clock::now() < deadline) {
        listed = profile.Exists("QuillmarshData/Furlview/" + report) &&
                 profile.Read("QuillmarshData/Furlview/Data/Furlview.DAT") == day;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::is_empty(profile.Base("Archive")));  // there was no day to keep
    EXPECT_NE(profile.Read("QuillmarshData/Furlview/Furlview.TXT").find("@" + report), std::string::npos);
    EXPECT_EQ(profile.Read("Downloads/day.DAT"), day);
}

TEST(DayFileStart, AFileOnTheCommandLineOpensOnTheDayAndASecondStartHandsItsFileOver)
{
    OwnRuntimeFolder runtime;
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string friday = profile.Write("Downloads/friday.DAT", DayFileOf(2, 15339));
    const std::string saturday = DayFileOf(3, 15340);
    const std::string saturdayPath = profile.Write("Downloads/saturday.DAT", saturday);
    RecordedMessages messages;
    const int asked = YesNoQuestionsAsked();
    SetNextYesNoAnswer(true);  // Thursday replaced by Friday
    SetNextYesNoAnswer(true);  // Friday replaced by Saturday

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path()));
    second.setProcessEnvironment(env);
    std::vector<std::string> dates;
    bool secondStarted = false;
    QTimer watch;
    watch.setInterval(20);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        TMainForm* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TMainForm*>(w); main && main->isVisible())
                form = main;
        if (!form)
            return;
        const std::string date = form->findChild<QLabel*>("RaceDate")->text().toStdString();
        if (dates.empty() || dates.back() != date)
            dates.push_back(date);
        // Once Friday is on view, a second start names Saturday.
        if (date == "Fri 27-Nov-2015" && !secondStarted) {
            secondStarted = true;
            second.start(FV_PROGRAM, {QString::fromStdString(saturdayPath)});
        }
        const bool handedOver = secondStarted && second.state() == QProcess::NotRunning;
        if ((handedOver && date == "Sat 28-Nov-2015") || std::chrono::steady_clock::now() > deadline)
            form->close();
    });
    watch.start();
    const int status = RunFurlview(*qobject_cast<QApplication*>(QCoreApplication::instance()), friday);
    watch.stop();
    second.waitForFinished(10000);

    EXPECT_EQ(status, 0);
    // (The first look may come after Friday has replaced Thursday already.)
    ASSERT_GE(dates.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(dates.end() - 2, dates.end()),
              (std::vector<std::string>{"Fri 27-Nov-2015", "Sat 28-Nov-2015"}));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(YesNoQuestionsAsked(), asked + 2);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Archive/26Nov15.DAY"));
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Archive/27Nov15.DAY"));
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Data/Furlview.DAT"), saturday);
    // The door goes with the copy that opened it.
    EXPECT_FALSE(std::filesystem::exists(InstanceDoorPath(kInstanceLockName)));
}

TEST(InstanceDoor, TakesOnlyAnAbsoluteFileNameAndTellsTheSenderItTookIt)
{
    OwnRuntimeFolder runtime;
    std::optional<InstanceDoor> door = InstanceDoor::Open("door-test");
    ASSERT_TRUE(door);
    // Nobody knocking: nothing, at once.
    EXPECT_FALSE(door->Take());
    std::thread sender([] { EXPECT_TRUE(HandOverToRunningCopy("door-test", "/home/ann/day one.DAT", 5000)); });
    std::optional<std::string> taken;
    for (int i = 0; i < 500 && !taken; ++i) {
        taken = door->Take();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sender.join();
    EXPECT_EQ(taken, "/home/ann/day one.DAT");
    // A relative name is refused before it is sent; with no door, nobody takes it.
    EXPECT_FALSE(HandOverToRunningCopy("door-test", "day.DAT", 100));
    EXPECT_FALSE(HandOverToRunningCopy("no-door", "/day.DAT", 100));
}

}  // namespace
}  // namespace fv
