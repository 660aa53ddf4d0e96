// A race-data file named on the command line: opened by the start it is
// given to, or handed over to the copy that already holds the folder tree,
// whose door reads one knock at a time without holding the window.
#include "app/program.hpp"
#include "browser/window/forms/main_form.hpp"
#include "platform/core/instance_door.hpp"
#include "platform/widgets/dialogs.hpp"
#include "sampleday/sample_day.hpp"
#include "support/program_fixture.hpp"
#include "support/program_run.hpp"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The second start runs as from a shell of another session: another runtime
// folder, and no display.
TEST(DayFileStart, AFileOnTheCommandLineOpensOnTheDayAndASecondStartHandsItsFileOver)
{
    TempProfile profile;
    TempFolder otherRuntime;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string friday = profile.Write("Downloads/friday.DAT", DayFileOf(2, 15339));
    const std::string saturday = DayFileOf(3, 15340);
    const std::string saturdayPath = profile.Write("Downloads/saturday.DAT", saturday);
    RecordedMessages messages;
    const int asked = YesNoQuestionsAsked();
    SetNextYesNoAnswer(true);  // Thursday replaced by Friday
    SetNextYesNoAnswer(true);  // Friday replaced by Saturday

    QProcess second;
    std::vector<std::string> dates;
    bool secondStarted = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const int status = RunAndWatch(
        [&](TMainForm& form) {
            const std::string date = form.findChild<QLabel*>("RaceDate")->text().toStdString();
            if (dates.empty() || dates.back() != date)
                dates.push_back(date);
            // Once Friday is on view, a second start names Saturday.
            if (date == "Fri 27-Nov-2015" && !secondStarted) {
                secondStarted = true;
                StartProgram(second, {QString::fromStdString(saturdayPath)},
                             {{"XDG_RUNTIME_DIR", QString::fromStdString(otherRuntime.path())}});
            }
            const bool handedOver = secondStarted && second.state() == QProcess::NotRunning;
            return (handedOver && date == "Sat 28-Nov-2015") || std::chrono::steady_clock::now() > deadline;
        },
        friday);
    const ProgramRun secondRun = Finished(second);

    EXPECT_EQ(status, 0);
    // (The first look may come after Friday has replaced Thursday already.)
    ASSERT_GE(dates.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(dates.end() - 2, dates.end()),
              (std::vector<std::string>{"Fri 27-Nov-2015", "Sat 28-Nov-2015"}));
    EXPECT_EQ(secondRun.status, 0) << secondRun.err;
    EXPECT_EQ(secondRun.err, "");
    EXPECT_EQ(YesNoQuestionsAsked(), asked + 2);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Archive/26Nov15.DAY"));
    EXPECT_TRUE(profile.Exists("QuillmarshData/Furlview/Archive/27Nov15.DAY"));
    EXPECT_EQ(profile.Read("QuillmarshData/Furlview/Data/Furlview.DAT"), saturday);
    // The door goes with the copy that opened it.
    EXPECT_FALSE(std::filesystem::exists(InstanceDoorPath(profile.base(), kInstanceLockName)));
}

// A knock's message read as it arrives; the door stands in a folder whose
// path is longer than a socket's address can hold.
TEST(InstanceDoor, TakesOnlyAnAbsoluteFileNameAndTellsTheSenderItTookIt)
{
    TempFolder root;
    const std::string folder = root.path() + std::string(150, 'd') + "/";
    std::filesystem::create_directories(folder);
    std::optional<InstanceDoor> door = InstanceDoor::Open(folder, "door-test");
    ASSERT_TRUE(door);
    EXPECT_TRUE(std::filesystem::is_socket(InstanceDoorPath(folder, "door-test")));
    // Nobody knocking: nothing, at once.
    EXPECT_FALSE(door->Accept());

    // A knock that gives its name in two parts, and then one that is no file name.
    struct Knock {
        std::vector<std::string> parts;
        DoorKnock::Message read;
        bool taken;
    };
    const Knock knocks[] = {
        {{"/home/ann/day", std::string(" one.DAT\0", 9)}, DoorKnock::Message::Complete, true},
        {{std::string("day.DAT\0", 8)}, DoorKnock::Message::Refused, false},
    };
    for (const Knock& k : knocks) {
        std::optional<bool> taken;
        std::thread sender([&] {
            // A slow sender, a part at a time.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int folderFd = ::open(folder.c_str(), O_PATH | O_CLOEXEC);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/proc/self/fd/" + std::to_string(folderFd) + "/door-test.door";
            std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
            EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(folderFd);
            for (const std::string& part : k.parts) {
                ::send(fd, part.data(), part.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            char answer = 0;
            taken = ::recv(fd, &answer, 1, 0) == 1;
            ::close(fd);
        });
        std::optional<DoorKnock> knock;
        for (int i = 0; i < 500 && !knock; ++i) {
            knock = door->Accept();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(knock);
        DoorKnock::Message read = DoorKnock::Message::Incomplete;
        for (int i = 0; i < 500 && read == DoorKnock::Message::Incomplete; ++i) {
            read = knock->ReadArrived();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(read, k.read);
        if (read == DoorKnock::Message::Complete) {
            EXPECT_EQ(knock->File(), "/home/ann/day one.DAT");
            knock->Answer();
        }
        knock.reset();
        sender.join();
        EXPECT_EQ(taken, k.taken);
    }
    // The library's sender: a relative name is refused before it is sent;
    // with no door, nobody takes it.
    EXPECT_FALSE(HandOverToRunningCopy(folder, "door-test", "day.DAT", 100));
    EXPECT_FALSE(HandOverToRunningCopy(folder, "no-door", "/day.DAT", 100));
}

// Connects to the door of a profile's tree and says nothing.
int SilentKnock(const TempProfile& profile)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = InstanceDoorPath(profile.base(), kInstanceLockName);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    return fd;
}

// Senders that connect and say nothing each keep the door for a second, never
// the window: its timers keep firing, and the start that knocks after them is
// let in once they have been sent away.
TEST(InstanceDoor, ASilentKnockDoesNotHoldTheWindow)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string saturday = profile.Write("Downloads/saturday.DAT", DayFileOf(3, 15340));
    RecordedMessages messages;
    SetNextYesNoAnswer(true);

    std::vector<int> silent;
    QProcess second;
    std::chrono::steady_clock::time_point knocked, lastTick;
    std::chrono::milliseconds longestGap{0};
    std::string date;
    const int status = RunAndWatch([&](TMainForm& form) {
        const auto now = std::chrono::steady_clock::now();
        if (silent.empty()) {
            for (int i = 0; i < 3; ++i)
                silent.push_back(SilentKnock(profile));
            StartProgram(second, {QString::fromStdString(saturday)});
            knocked = lastTick = now;
            return false;
        }
        // The silent knocks are sent away one after another, a second each.
        if (now - knocked < std::chrono::milliseconds(2500))
            longestGap = std::max(longestGap,
                                  std::chrono::duration_cast<std::chrono::milliseconds>(now - lastTick));
        lastTick = now;
        date = form.findChild<QLabel*>("RaceDate")->text().toStdString();
        return (second.state() == QProcess::NotRunning && date == "Sat 28-Nov-2015") ||
               now - knocked > std::chrono::seconds(30);
    });
    EXPECT_EQ(status, 0);
    for (int fd : silent)
        ::close(fd);
    const ProgramRun secondRun = Finished(second);

    EXPECT_LT(longestGap, std::chrono::milliseconds(500));
    EXPECT_EQ(secondRun.status, 0) << secondRun.err;
    EXPECT_EQ(date, "Sat 28-Nov-2015");
    EXPECT_TRUE(messages.texts.empty()) << messages.texts[0];
}

// Many starts knock at once with a day file while a day is on view: the
// first one's file is asked about, and every knock that comes while the
// question is up is sent away: its start says that a copy runs. No second
// question follows once the first is answered.
TEST(InstanceDoor, KnocksWhileAQuestionIsUpAreSentAway)
{
    TempProfile profile;
    sampleday::WriteSampleDay(profile.base(), {});
    const std::string saturday = profile.Write("Downloads/saturday.DAT", DayFileOf(3, 15340));
    const int asked = YesNoQuestionsAsked();

    constexpr int kStarts = 6;
    QProcess starts[kStarts];
    bool started = false;
    int questions = 0;
    QWidget* shownQuestion = nullptr;
    std::chrono::steady_clock::time_point quietSince;
    std::string date;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const int status = RunAndWatch([&](TMainForm& form) {
        const auto now = std::chrono::steady_clock::now();
        if (!started) {
            started = true;
            for (QProcess& start : starts)
                StartProgram(start, {QString::fromStdString(saturday)});
            quietSince = now;
            return false;
        }
        bool ended = true;
        for (QProcess& start : starts)
            ended = ended && start.state() == QProcess::NotRunning;
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box != shownQuestion) {
                shownQuestion = box;
                ++questions;
            }
            // Answered once every start has had its say: the day stays.
            if (ended || now > deadline)
                box->button(QMessageBox::No)->click();
            quietSince = now;
            return false;
        }
        shownQuestion = nullptr;
        date = form.findChild<QLabel*>("RaceDate")->text().toStdString();
        return (ended && now - quietSince > std::chrono::milliseconds(500)) || now > deadline;
    });
    EXPECT_EQ(status, 0);

    EXPECT_EQ(questions, 1);
    EXPECT_EQ(YesNoQuestionsAsked(), asked + 1);
    EXPECT_EQ(date, "Thu 26-Nov-2015");
    int taken = 0;
    for (QProcess& start : starts) {
        const ProgramRun run = Finished(start);
        if (run.status == 0) {
            ++taken;
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, std::string("furlview: ") + kOneInstanceMessage + "\n");
        }
    }
    EXPECT_EQ(taken, 1);
}

}  // namespace
}  // namespace fv
