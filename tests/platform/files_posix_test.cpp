// What only a POSIX system can be asked of the files: the signal of a write
// past the file-size limit, files that have no name at all, and names that
// differ only in case naming two files (one file on Windows, whose renames
// that change only the case Wine does not make either).
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <set>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fv {
namespace {

// Two spellings side by side: the exact one wins, and the other still
// answers once the first is gone; a rename that changes only the case, by
// another program, shows in the next look-up, in a folder just listed and in
// one listed long enough ago to be settled.
TEST(CaselessNames, NamesThatDifferOnlyInCaseAreTwoFiles)
{
    TempFolder folder;
    const std::string base = folder.path();
    folder.Write("SimoDump.LST", "s");
    ASSERT_EQ(CaselessPath(base, "simodump.lst"), base + "SimoDump.LST");
    folder.Write("simodump.lst", "t");
    EXPECT_EQ(CaselessPath(base, "simodump.lst"), base + "simodump.lst");
    EXPECT_EQ(CaselessPath(base, "SimoDump.LST"), base + "SimoDump.LST");
    std::filesystem::remove(base + "simodump.lst");
    EXPECT_EQ(CaselessPath(base, "simodump.lst"), base + "SimoDump.LST");

    folder.Write("B2-Sar.RPT", "b");
    EXPECT_EQ(CaselessPath(base, "b2-sar.rpt"), base + "B2-Sar.RPT");
    std::filesystem::rename(base + "B2-Sar.RPT", base + "b2-SAR.rpt");
    EXPECT_EQ(CaselessPath(base, "B2-Sar.RPT"), base + "b2-SAR.rpt");

    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    EXPECT_EQ(CaselessPath(base, "b2-sar.rpt"), base + "b2-SAR.rpt");  // listed once, now settled
    std::filesystem::rename(base + "b2-SAR.rpt", base + "B2-Sar.RPT");
    EXPECT_EQ(CaselessPath(base, "b2-SAR.rpt"), base + "B2-Sar.RPT");
}

// A write past the file-size limit fails with the usual error instead of
// ending the program (in a child process: the limit and the signal's handling
// hold for a whole process).
TEST(FileSizeLimitSignal, AWritePastTheLimitFailsWithFileTooLarge)
{
    TempFolder folder;
    const std::string path = folder.path() + "big";
    const pid_t child = ::fork();
    if (child == 0) {
        LetOversizeWritesFail();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool told = false;
        try {
            OutFile out(path, OutFile::Replace::Atomically);
            out.Write(std::string(100000, 'x'));
            out.Commit();
        } catch (const FileError& e) {
            told = std::string(e.what()).find("File too large") != std::string::npos &&
                   std::string(e.what()).find(path) != std::string::npos;
        }
        std::_Exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A scratch file has no name in the temporary folder even while it lives,
// so nothing of it is left there, whatever becomes of the process.
TEST(ScratchFiles, HaveNoNameInTheTemporaryFolderWhileTheyLive)
{
    TempFolder tmp;
    TemporaryFolderAt temporary(tmp.path());
    ScratchFile scratch("furlview-job");
    OutFile out(scratch.path());
    out.Write("document");
    out.Commit();
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace fv
