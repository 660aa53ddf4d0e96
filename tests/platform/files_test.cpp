#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/core/temporary_files.hpp"
#include "support/host.hpp"
#include "support/special_files.hpp"
#include "support/temp_profile.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>
#include <gtest/gtest.h>

namespace fv {
namespace {

TEST(CaselessNames, FindExistingEntriesWhateverTheirCase)
{
    TempFolder folder;
    folder.Write("Help/A-Report.HLP", "a");
    folder.Write("SimoDump.LST", "s");
    const std::string base = folder.path();
    struct Case {
        const char* asked;
        std::string found;
    } cases[] = {
        {"SimoDump.Lst", base + "SimoDump.LST"},        // an existing file keeps its spelling
        {"simodump.lst", base + "SimoDump.LST"},
        {"help/a-report.hlp", base + "Help/A-Report.HLP"},
        {"HELP/New.TXT", base + "Help/New.TXT"},        // a new file gets the name as written
        {"Missing/Deeper/x.txt", base + "Missing/Deeper/x.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaselessPath(base, c.asked), c.found) << c.asked;
}

// The folder's index answers from its listing while the folder stays as it
// was; every change made after that, by the program's own file steps or by
// another program, must show in the very next lookup.
TEST(CaselessNames, IndexFollowsEveryChangeToTheFolder)
{
    TempFolder folder;
    const std::string base = folder.path();
    folder.Write("E1-Aqu.RPT", "a");
    ASSERT_EQ(CaselessPath(base, "e1-aqu.rpt"), base + "E1-Aqu.RPT");  // the folder is indexed now

    // Made, renamed and deleted by the program's own file steps.
    {
        OutFile made(CaselessPath(base, "A1-Bel.RPT"));
        made.Commit();
    }
    EXPECT_EQ(CaselessPath(base, "a1-bel.rpt"), base + "A1-Bel.RPT");
    RenameFile(base + "A1-Bel.RPT", base + "X1-Bel.RPT");
    EXPECT_EQ(CaselessPath(base, "a1-bel.rpt"), base + "a1-bel.rpt");
    EXPECT_EQ(CaselessPath(base, "x1-BEL.rpt"), base + "X1-Bel.RPT");
    {
        OutFile replaced(base + "X1-Bel.RPT", OutFile::Replace::Atomically);
        replaced.Write("new");
        replaced.Commit();
    }
    EXPECT_EQ(CaselessPath(base, "x1-bel.rpt"), base + "X1-Bel.RPT");
    DeleteFile(base + "X1-Bel.RPT");
    EXPECT_EQ(CaselessPath(base, "x1-bel.rpt"), base + "x1-bel.rpt");

    // Made, renamed and deleted by another program while this one runs.
    folder.Write("B2-Sar.RPT", "b");
    EXPECT_EQ(CaselessPath(base, "b2-sar.rpt"), base + "B2-Sar.RPT");
    std::filesystem::remove(base + "B2-Sar.RPT");
    EXPECT_EQ(CaselessPath(base, "b2-sar.rpt"), base + "b2-sar.rpt");
    std::filesystem::rename(base + "E1-Aqu.RPT", base + "Moved.RPT");
    EXPECT_EQ(CaselessPath(base, "e1-aqu.rpt"), base + "e1-aqu.rpt");
    EXPECT_EQ(CaselessPath(base, "MOVED.rpt"), base + "Moved.RPT");
}

// A folder left unchanged for some seconds answers from its one listing; a
// change by another program moves the folder's times, and the next lookup
// lists it again.
TEST(CaselessNames, ASettledFolderIsListedAgainOnceItChanges)
{
    TempFolder folder;
    const std::string base = folder.path();
    folder.Write("E1-Aqu.RPT", "a");
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    EXPECT_EQ(CaselessPath(base, "e1-aqu.rpt"), base + "E1-Aqu.RPT");  // listed once, now settled
    EXPECT_EQ(CaselessPath(base, "a1-bel.rpt"), base + "a1-bel.rpt");
    folder.Write("A1-Bel.RPT", "b");
    EXPECT_EQ(CaselessPath(base, "a1-bel.rpt"), base + "A1-Bel.RPT");
    std::filesystem::remove(base + "E1-Aqu.RPT");
    EXPECT_EQ(CaselessPath(base, "E1-Aqu.rpt"), base + "E1-Aqu.rpt");
}

// A folder that is removed and made again under the same name is listed
// afresh: nothing of the old folder's names answers.
TEST(CaselessNames, FolderMadeAgainIsListedAfresh)
{
    TempFolder folder;
    const std::string base = folder.path();
    folder.Write("Day/Old.RPT", "o");
    ASSERT_EQ(CaselessPath(base, "day/old.rpt"), base + "Day/Old.RPT");
    std::filesystem::remove_all(base + "Day");
    folder.Write("Day/NEW.rpt", "n");
    EXPECT_EQ(CaselessPath(base, "day/old.rpt"), base + "Day/old.rpt");
    EXPECT_EQ(CaselessPath(base, "day/new.RPT"), base + "Day/NEW.rpt");
}

TEST(FileSteps, DeleteAndRenameReportFailuresWithTheFileName)
{
    TempFolder folder;
    DeleteIfExists(folder.path() + "absent.txt");  // an ordinary absence is no error
    std::string path = folder.Write("here.txt", "x");
    DeleteIfExists(path);
    EXPECT_FALSE(folder.Exists("here.txt"));
    try {
        DeleteFile(folder.path() + "absent.txt");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.txt"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(NoSuchFileText()), std::string::npos) << e.what();
    }
    EXPECT_THROW(InFile(folder.path() + "absent.txt"), FileError);
    EXPECT_THROW(OutFile(folder.path() + "no/such/folder.txt"), FileError);
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

TEST(FileSteps, AFailingReplacementNamesTheUsersFileNotTheTemporaryOne)
{
    FV_NEEDS_FULL_DEVICE();
    TempFolder folder;
    std::string path = folder.Write("Furlview.TXT", "old");
    struct Case { const char* what; void (*apply)(const std::string& temp); };
    const Case cases[] = {
        {"create", [](const std::string& temp) { std::filesystem::create_directory(temp); }},
        {"write", [](const std::string& temp) { std::filesystem::create_symlink(kFullDevice, temp); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string temp = TemporaryNameFor(path);
        c.apply(temp);
        try {
            OutFile out(path, OutFile::Replace::Atomically);
            out.Write(std::string(256 * 1024, 'x'));
            out.Commit();
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            std::string text = e.what();
            EXPECT_NE(text.find("\"" + path + "\""), std::string::npos) << text;
            EXPECT_EQ(text.find("partial"), std::string::npos) << text;
            EXPECT_EQ(e.path(), path);
        }
        std::filesystem::remove(temp);
        EXPECT_EQ(folder.Read("Furlview.TXT"), "old");
    }
}

TEST(FileSteps, StaleTemporaryFilesOfTheProgramAreDeleted)
{
    TempFolder folder;
    const std::string stale = TemporaryNameFor("Furlview.TXT");
    folder.Write(stale, "half");
    folder.Write("Exec/" + TemporaryNameFor("Furlview.OPT"), "half");
    folder.Write("Furlview.TXT", "day");
    folder.Write("Archive/keep.partial", "x");
    std::filesystem::create_directories(folder.path() + "Data/" + TemporaryNameFor("x"));  // a folder stays
    EXPECT_EQ(DeleteStaleTemporaryFiles(folder.path()), 2);
    EXPECT_FALSE(folder.Exists(stale));
    EXPECT_FALSE(folder.Exists("Exec/" + TemporaryNameFor("Furlview.OPT")));
    EXPECT_EQ(folder.Read("Furlview.TXT"), "day");
    EXPECT_TRUE(folder.Exists("Archive/keep.partial"));
    EXPECT_TRUE(folder.Exists("Data/" + TemporaryNameFor("x")));
}

}  // namespace
namespace {

TEST(ReplaceFile, AFailedReplacementNamesTheTargetAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::string target = folder.path() + "Day.pdf";
    std::filesystem::create_directories(target + "/inside");
    const std::string partial = folder.Write(TemporaryNameFor("Day.pdf"), "finished");
    try {
        ReplaceFileWith(partial, target);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), target);
        EXPECT_EQ(std::string(e.what()).find(TemporaryNameFor("")), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(partial));
}

}  // namespace
}  // namespace fv

namespace fv {
namespace {

// The names in a folder, sorted.
std::set<std::string> Names(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Only regular files are read. A pipe nobody writes, a socket, a device, a
// folder, or a link to one of them, is refused at once with what it is (the
// usual open of the pipe would wait for good), and IfRegular finds no file.
TEST(SpecialFiles, AreRefusedForReadingAtOnce)
{
    TempFolder folder;
    for (Special kind : {Special::Pipe, Special::Socket, Special::Device, Special::Folder}) {
        SCOPED_TRACE(KindName(kind));
        const std::string path = folder.path() + KindName(kind);
        if (!MakeSpecial(kind, path)) {
            ASSERT_TRUE(kind == Special::Device || !PipesAndSocketsHere()) << "cannot make one";
            continue;  // not the superuser, or a system without pipes and sockets in a folder
        }
        std::vector<std::string> names{path};
        if (LinksHere()) {
            names.push_back(path + "-link");
            std::filesystem::create_symlink(path, names.back());
        }
        for (const std::string& named : names) {
            try {
                InFile in(named);
                ADD_FAILURE() << "read " << named;
            } catch (const FileError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "\"" + named + "\" is not a regular file: it is " + SpecialKindText(kind) + ".");
                EXPECT_EQ(e.path(), named);
            }
            EXPECT_FALSE(InFile::IfRegular(named).has_value()) << named;
        }
        EXPECT_EQ(KindAt(path), KindName(kind));
    }
}

// An unnamed replacement shows nothing in the folder but the file it
// replaces: the new bytes appear under the name only when complete, and a
// writer that goes without Commit (a failure, or a process killed) leaves
// the old file and nothing else.
TEST(UnnamedReplacement, TheFileAppearsWhenCompleteAndNothingElseEver)
{
    TempFolder folder;
    const std::string path = folder.Write("Day.pdf", "old");
    {
        OutFile out(path, OutFile::Replace::Unnamed);
        out.Write("new");
        if (UnnamedFilesHere()) {
            EXPECT_EQ(Names(folder.path()), std::set<std::string>{"Day.pdf"});
        }
        EXPECT_EQ(folder.Read("Day.pdf"), "old");
        out.Commit();
    }
    EXPECT_EQ(folder.Read("Day.pdf"), "new");
    {
        OutFile out(path, OutFile::Replace::Unnamed);
        out.Write("never finished");
    }
    if (FileSizeLimit::Here()) {
        FileSizeLimit limit(64 * 1024);
        try {
            OutFile out(path, OutFile::Replace::Unnamed);
            out.Write(std::string(256 * 1024, 'x'));
            ADD_FAILURE() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find(TemporaryNameFor("")), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(folder.Read("Day.pdf"), "new");
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"Day.pdf"});
}

// What stands at the name decides what is written: a link has the file it
// leads to replaced in its own folder (or made there), never itself; what
// is no regular file is refused, by the name given, and stays as it was.
TEST(UnnamedReplacement, ALinkHasItsFileReplacedAndWhatIsNoFileIsRefused)
{
    ForEachReplacementTarget([](const ReplacementTarget& c, const TempFolder& folder, const std::string& path) {
        try {
            OutFile out(path, OutFile::Replace::Unnamed);
            out.Write("new");
            out.Commit();
            EXPECT_TRUE(c.written) << "written";
        } catch (const FileError& e) {
            EXPECT_FALSE(c.written) << e.what();
            EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
        }
        if (c.written) {
            EXPECT_EQ(folder.Read(c.written), "new");
        }
    });
}

// The atomic replacement of the folder tree's files refuses the same.
TEST(AtomicReplacement, RefusesATargetThatIsNoRegularFile)
{
    TempFolder folder;
    const std::string path = folder.path() + "Furlview.TXT";
    if (!PipesAndSocketsHere())
        GTEST_SKIP() << "this system has no named pipes in a folder";
    ASSERT_TRUE(MakeSpecial(Special::Pipe, path));
    EXPECT_THROW(OutFile(path, OutFile::Replace::Atomically), FileError);
    EXPECT_EQ(KindAt(path), "pipe");
    EXPECT_EQ(Names(folder.path()), std::set<std::string>{"Furlview.TXT"});
}

// Nothing of a scratch file is left in the temporary folder once it goes; it
// is written and read back by its path while it lives.
TEST(ScratchFiles, LeaveNothingInTheTemporaryFolder)
{
    TempFolder tmp;
    TemporaryFolderAt temporary(tmp.path());
    {
        ScratchFile scratch("furlview-job");
        OutFile out(scratch.path());
        out.Write("document");
        out.Commit();
        InFile in(scratch.path());
        char bytes[16] = {};
        EXPECT_EQ(std::string(bytes, in.Read(bytes, sizeof bytes)), "document");
    }
    EXPECT_TRUE(Names(tmp.path()).empty());
}

// A scratch folder is made in the temporary folder and goes with all it
// holds, its own folders too.
TEST(ScratchFiles, AFolderGoesWithAllItHolds)
{
    TempFolder tmp;
    TemporaryFolderAt temporary(tmp.path());
    {
        ScratchFolder scratch("furlview-count");
        ASSERT_EQ(scratch.path().back(), '/');
        EXPECT_EQ(Names(tmp.path()).size(), 1u);
        OutFile(scratch.path() + "Furlview.PRN").Commit();
        std::filesystem::create_directory(scratch.path() + "inner");
        OutFile(scratch.path() + "inner/G.PCL").Commit();
    }
    EXPECT_TRUE(Names(tmp.path()).empty());
}

}  // namespace
}  // namespace fv
