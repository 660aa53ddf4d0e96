// Faults of the machine and the user's folder while the real program runs
// (its windows offscreen): after each, a message where one is due, the program
// still running, and the day's text, the reports and the options either as
// before or as after, never half and never lost.
#include "app/headless.hpp"
#include "app/tree_lock.hpp"
#include "browser/editor/forms/edit_form.hpp"
#include "faults/canonical_day.hpp"
#include "intake/report_names.hpp"
#include "platform/core/files.hpp"
#include "platform/core/text_lines.hpp"
#include "platform/core/view_text.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "sampleday/sample_day.hpp"
#include "support/host.hpp"
#include "support/program_fixture.hpp"
#include "support/program_run.hpp"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {
namespace {

namespace fs = std::filesystem;

const std::string kOptions = "0000\r\nAXEB\r\nKY\r\nE5\r\n";

std::string FirstReportOfKind(char kind)
{
    for (const std::string& name : sampleday::ReportNamesOf({}))
        if (name[0] == kind)
            return name;
    return {};
}

// The first A report of the sample day.
const std::string& AReport()
{
    static const std::string name = FirstReportOfKind('A');
    return name;
}

// The first E report of the sample day (a row's message part points into it,
// so it lives as long as the table).
const std::string& EReport()
{
    static const std::string name = FirstReportOfKind('E');
    return name;
}

// A tmpfs mounted over a folder for the length of a test, where the test may
// mount one (as root); otherwise mounted() is false.
class SmallDisk {
public:
    SmallDisk(const std::string& folder, const std::string& options) : folder_(folder)
    {
        mounted_ = ::geteuid() == 0 && ::mount("fvtest", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    bool MakeReadOnly()
    {
        return ::mount("fvtest", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
};

// The profile's folder tree with the day's text, an options file and the
// sample schedule; no race-data file, so the day lives only in its text.
void LayOutDay(TempProfile& profile, const std::string& day = CanonicalDay())
{
    for (const char* folder : {"Data", "Exec", "Help", "Archive"})
        fs::create_directories(profile.Base(folder));
    profile.Write("QuillmarshData/Furlview/Furlview.TXT", day);
    profile.Write("QuillmarshData/Furlview/Exec/Furlview.OPT", kOptions);
}

struct FaultRow {
    const char* name;
    // Spoils something before the start; returns false when it cannot be
    // done here (the row is then skipped).
    std::function<bool(TempProfile&, std::unique_ptr<SmallDisk>&)> before;
    // Spoils something while the program runs.
    std::function<void(TempProfile&, StartedProgram&)> during;
    const char* startMessage;  // part of the message due at start, or null for none
    const char* closeMessage;  // part of the message due at close, or null for none
    bool listed;               // the day's reports are listed
    // Entries that may stay behind in the base folder ("*reports*": the report
    // files, "*areport*": the first A report's).
    std::vector<std::string> leftOver;
    // The options file when it may also be other than the one laid out (or
    // the same with "G" appended, as every read leaves it).
    std::string otherOptions = {};
    // The day's text laid out (null: the sample day), the day's text the run
    // must end with when the fault is one the run carries out (null: the day
    // laid out), the printers the program prints on (null: none).
    std::string (*day)() = nullptr;
    std::string (*dayAfter)() = nullptr;
    PrinterList& (*printers)() = nullptr;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

bool Contains(const std::vector<std::string>& texts, const char* part)
{
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

class FaultTable : public ::testing::TestWithParam<FaultRow> {};

TEST_P(FaultTable, TheProgramGoesOnAndLosesNothing)
{
    const FaultRow& row = GetParam();
    TempProfile profile(false);
    std::unique_ptr<SmallDisk> disk;
    const std::string day = row.day ? row.day() : CanonicalDay();
    LayOutDay(profile, day);
    if (row.before && !row.before(profile, disk))
        GTEST_SKIP() << "cannot be set up here";
    {
        StartedProgram program(row.printers ? row.printers() : NoPrinters());
        program.AwaitDayFiles();
        if (row.startMessage) {
            EXPECT_TRUE(Contains(program.messages.texts, row.startMessage))
                << (program.messages.texts.empty() ? "no message" : program.messages.texts[0]);
        } else {
            EXPECT_TRUE(program.messages.texts.empty()) << program.messages.texts[0];
        }
        EXPECT_EQ(program.list().itemCount() > 0, row.listed);
        program.form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(program.form));
        if (row.during)
            row.during(profile, program);
        std::size_t atStart = program.messages.texts.size();
        EXPECT_TRUE(program.form->isVisible());  // still running
        program.form->close();
        std::vector<std::string> atClose(program.messages.texts.begin() + atStart, program.messages.texts.end());
        if (row.closeMessage)
            EXPECT_TRUE(Contains(atClose, row.closeMessage)) << (atClose.empty() ? "no message" : atClose[0]);
        else
            EXPECT_TRUE(atClose.empty()) << atClose[0];
        for (const std::string& text : program.messages.texts)  // the user's files, never a temporary one
            EXPECT_EQ(text.find(TemporaryNameFor("")), std::string::npos) << text;
        program.form = nullptr;
    }
    // The day's text and the options whole; no report file and no temporary
    // file left but those the row allows.
    EXPECT_TRUE(profile.Read("QuillmarshData/Furlview/Furlview.TXT") == (row.dayAfter ? row.dayAfter() : day))
        << "the day's text is not whole";
    std::string options = profile.Read("QuillmarshData/Furlview/Exec/Furlview.OPT");
    EXPECT_TRUE(options == kOptions || options == "0000\r\nAXEB\r\nKYG\r\nE5\r\n" ||
                (!row.otherOptions.empty() && options == row.otherOptions))
        << options;
    std::set<std::string> allowed = {"Furlview.TXT", "SimoDump.Lst", "Data", "Exec", "Help", "Archive"};
    for (const std::string& left : row.leftOver) {
        if (left == "*areport*") {
            allowed.insert(AReport());
            continue;
        }
        if (left != "*reports*") {
            allowed.insert(left);
            continue;
        }
        for (const std::string& n : sampleday::ReportNamesOf({}))
            allowed.insert({n, TwinName(n)});
    }
    for (const auto& entry : fs::directory_iterator(profile.base()))
        EXPECT_TRUE(allowed.count(entry.path().filename().string())) << entry.path();
    for (const auto& entry : fs::recursive_directory_iterator(profile.base()))
        EXPECT_EQ(entry.path().string().find(TemporaryNameFor("")), std::string::npos) << entry.path();
}

bool RemoveFolder(TempProfile& profile, const char* folder)
{
    fs::remove_all(profile.Base(folder));
    return true;
}

// The profile on a disk of its own, made read-only or nearly full.
bool OnOwnDisk(TempProfile& profile, std::unique_ptr<SmallDisk>& disk, const std::string& options,
               const std::string& day = CanonicalDay())
{
    disk = std::make_unique<SmallDisk>(profile.path(), options);
    if (!disk->mounted())
        return false;
    LayOutDay(profile, day);
    return true;
}

// The sample day, then reports the split stores no file for: names that
// cannot name a file, one of the program's own files, the twin's form, a
// name already stored (in another case), and names past the 1024th.
std::string DayWithUnstoredReports()
{
    static const std::string day = [] {
        std::string text = CanonicalDay();
        text += "\x0C@A9/Bad.RPT a slash\r\nline of a name with a slash\r\n";
        text += "\x0C@B9\\Bad.RPT a backslash\r\nline of a name with a backslash\r\n";
        text += "\x0C@Furlview.TXT the day's own name\r\nline that would cut the day's text\r\n";
        text += "\x0C@A1~Aqu.RPT the twin's form\r\nline of a twin's name\r\n";
        text += "\x0C@a1-aqu.rpt the first A report's name again\r\nline of the second A1-Aqu\r\n";
        for (int i = 0; i < 1030; ++i)
            text += "\x0C@B" + std::to_string(1000 + i) + "Zzz.RPT\r\nline " + std::to_string(i) + "\r\n";
        return text;
    }();
    return day;
}

// The sample day with its first A report issued again at the end, as the
// day's data service corrects a report.
const std::string kCorrection = "the corrected report, as issued again";

std::string DayWithAReportIssuedAgain()
{
    static const std::string day = CanonicalDay() + "\x0C@" + AReport() + " corrected\r\n" + kCorrection + "\r\n";
    return day;
}

// The sample day, then a report whose name differs from the first A
// report's only in its third character: the two would share one twin.
std::string SharedTwinName()
{
    std::string name = AReport();
    name[2] = name[2] == 'Q' ? 'R' : 'Q';
    return name;
}

std::string DayWithANameSharingATwin()
{
    static const std::string day = CanonicalDay() + "\x0C@" + SharedTwinName() + "\r\nline of the shared twin\r\n";
    return day;
}

// The sample day after a report whose name the split refuses; the same bytes
// with that report moved to the end, as another program might rewrite the
// day's text in place.
const std::string kRefused = "\x0C@Furlview.TXT the day's own name\r\nrefused line\r\n";

std::string DayWithARefusedReport()
{
    static const std::string day = kRefused + CanonicalDay();
    return day;
}

std::string DayWithTheRefusedReportMoved()
{
    static const std::string day = CanonicalDay() + kRefused;
    return day;
}

// An archive of reports whose names the load stores no file for.
std::string ArchiveWithUnstoredNames()
{
    return "\x0C@A1-Aqu.RPT stored\r\nkept\r\n\x0C@Furlview.PRN the print file's name\r\nprint\r\n"
           "\x0C@.. up\r\nup\r\n\x0C@AB too short\r\nshort\r\n\x0C@ABCDEFGHIJKLMNOP too long\r\nlong\r\n"
           "\x0C@Exec the folder's name\r\nexec\r\n\x0C@AB~Kee twin\r\ntwin\r\n";
}

// The sample day after a report of one line of 2 MB, the first in the text.
std::string DayWithALongLine()
{
    static const std::string day = "\x0C@A01Big.RPT\r\n" + std::string(2 << 20, 'L') + "\r\n" + CanonicalDay();
    return day;
}

// A listed A report of 12 MB of short lines, before the sample day.
std::string HugeReport()
{
    return "A9" + AReport().substr(2);
}

std::string DayWithAHugeReport()
{
    static const std::string day = [] {
        std::string text = "\x0C@" + HugeReport() + "\r\n";
        const std::string line = std::string(78, 'R') + "\r\n";
        while (text.size() < (12u << 20))
            text += line;
        return text + CanonicalDay();
    }();
    return day;
}

// A printer the program knows, on a print scheduler that is not there.
PrinterList& PrinterWithoutScheduler()
{
    static FixedPrinterList printers({"FurlGone"}, "FurlGone");
    return printers;
}

// Runs act on the scratch editor once "ScratchX" has opened it on the
// selected report, then cancels it.
void WhileEditing(StartedProgram& program, const std::function<void(TEditForm&)>& act)
{
    bool opened = false;
    TEditForm* editor = program.windows.edit;
    QTimer::singleShot(0, [&] {
        if (!editor->isVisible())
            return;
        opened = true;
        act(*editor);
        if (editor->isVisible())
            editor->reject();
    });
    program.Trigger("MenuEdit");
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened) << "the editor did not open";
}

// The first start where the folder tree cannot be made: the message says
// which folder and what to do, the window still opens, and the close has
// nothing to add.
TEST(FirstStart, OnAReadOnlyHomeNamesTheFolderAndWhatToDo)
{
    TempProfile profile(false);
    std::unique_ptr<SmallDisk> disk;
    std::string reason = "Permission denied";
    if (::geteuid() == 0) {
        disk = std::make_unique<SmallDisk>(profile.path(), "size=1m");
        if (!disk->mounted() || !disk->MakeReadOnly())
            GTEST_SKIP() << "no disk of its own here";
        reason = "Read-only file system";
    } else {
        ::chmod(profile.path().c_str(), 0500);
    }
    StartedProgram program;
    ASSERT_FALSE(program.messages.texts.empty());
    const std::string& text = program.messages.texts[0];
    EXPECT_NE(text.find("Cannot create the folder \"" + profile.path() + "QuillmarshData/\""), std::string::npos)
        << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    EXPECT_NE(text.find("USERPROFILE"), std::string::npos) << text;
    const std::size_t atStart = program.messages.texts.size();
    program.form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(program.form));
    program.form->close();
    program.form = nullptr;
    EXPECT_EQ(program.messages.texts.size(), atStart) << program.messages.texts.back();
    if (!disk)
        ::chmod(profile.path().c_str(), 0700);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultTable,
    ::testing::Values(
        // A folder missing from the tree is made again; the options are then
        // the defaults.
        FaultRow{"NoExecFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Exec"); }, nullptr, nullptr,
                 nullptr, true, {}, "0000\r\nAXE\r\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n27\r\n"},
        FaultRow{"NoHelpFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Help"); }, nullptr, nullptr,
                 nullptr, true, {}},
        FaultRow{"NoDataFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Data"); }, nullptr, nullptr,
                 nullptr, true, {}},
        FaultRow{"NoArchiveFolder", [](TempProfile& p, auto&) { return RemoveFolder(p, "Archive"); }, nullptr,
                 nullptr, nullptr, true, {}},
        FaultRow{"ReadOnlyProfile",
                 [](TempProfile& p, std::unique_ptr<SmallDisk>& disk) {
                     return OnOwnDisk(p, disk, "size=8m") && disk->MakeReadOnly();
                 },
                 nullptr, "Cannot write in the folder", "Read-only", false, {}},
        // Room for the day's text and its reports, but not for the new day's
        // text that the merge writes beside the old one.
        FaultRow{"FullDisk",
                 [](TempProfile& p, std::unique_ptr<SmallDisk>& disk) {
                     std::size_t reports = sampleday::ReportNamesOf({}).size();
                     std::size_t room = CanonicalDay().size() * 3 + 2 * reports * 4096 + 256 * 1024;
                     return OnOwnDisk(p, disk, "size=" + std::to_string(room / 1024) + "k");
                 },
                 nullptr, nullptr, "Furlview.TXT", true,
                 // Nothing is lost: the report files stay when the day's text cannot be rebuilt.
                 {"*reports*"}},
        // Where no disk of its own can be mounted: the new day's text goes
        // to a device that is always full.
        FaultRow{"FullDeviceAtShutDown", [](TempProfile&, auto&) { return FullDeviceHere(); },
                 [](TempProfile& p, StartedProgram&) {
                     fs::create_symlink(kFullDevice, TemporaryNameFor(p.Base("Furlview.TXT")));
                 },
                 nullptr, "Furlview.TXT", true, {"*reports*"}},
        // Left by a job that was killed while composing: gone at the start.
        FaultRow{"PrintFilesOfAKilledJob",
                 [](TempProfile& p, auto&) {
                     p.Write("QuillmarshData/Furlview/Furlview.PRN", std::string(100000, 'P'));
                     p.Write("QuillmarshData/Furlview/Furlview.PCL", std::string(100000, 'C'));
                     return true;
                 },
                 nullptr, nullptr, nullptr, true, {}},
        // An archive load that cannot be completed (no schedule list) leaves
        // the day as it was, and the close rebuilds it whole.
        FaultRow{"ArchiveLoadWithoutScheduleList", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     SetNextTextAnswer("KEEP");
                     program.Trigger("FileMenuSave");
                     fs::remove(p.Base("SimoDump.Lst"));
                     SetNextTextAnswer("KEEP");
                     program.Trigger("FileMenuLoad");
                     EXPECT_TRUE(Contains(program.messages.texts, "SimoDump.Lst"));
                 },
                 nullptr, nullptr, true, {}},
        FaultRow{"ReportFileDeletedWhileRunning", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     fs::remove(p.Base(AReport()));
                     program.form->ShowInViewer(AReport());  // a missing file leaves the viewer
                 },
                 nullptr, nullptr, true, {}},
        FaultRow{"ReportFileReplacedByAFolderWhileRunning", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     fs::remove(p.Base(AReport()));
                     fs::create_directories(p.Base(AReport()) + "/inside");
                     // (the folder stays: nobody can delete it)
                     program.form->ShowInViewer(AReport());
                 },
                 nullptr, nullptr, true, {"*areport*"}},
        // An arrow typed into the editor would write a 0x1A, which ends a
        // report for every reader: OK refuses it and the report stays whole.
        FaultRow{"AnArrowTypedIntoTheEditor", nullptr,
                 [](TempProfile&, StartedProgram& program) {
                     program.list().selectFromCode(program.list().RowOf(AReport()));
                     WhileEditing(program, [&](TEditForm& editor) {
                         auto* memo = editor.findChild<QPlainTextEdit*>("EditMemo");
                         memo->moveCursor(QTextCursor::Down);
                         memo->insertPlainText(QString(QChar(0x2192)) + "x");
                         QTest::mouseClick(editor.findChild<QPushButton*>("EditOK"), Qt::LeftButton);
                         EXPECT_TRUE(editor.isVisible());
                     });
                     EXPECT_TRUE(Contains(program.messages.texts, "byte 1A"));
                 },
                 nullptr, nullptr, true, {}},
        FaultRow{"ReportsTheSplitStoresNoFileFor", nullptr,
                 [](TempProfile&, StartedProgram& program) {
                     int listed = 0;
                     for (const std::string& name : program.Items())
                         listed += !name.empty() && CaseFolded(name) == CaseFolded(AReport());
                     EXPECT_EQ(listed, 1) << "the list shows a name twice";
                 },
                 nullptr, nullptr, true, {}, {}, DayWithUnstoredReports},
        FaultRow{"AnArchiveWithNamesTheLoadStoresNoFileFor", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     p.Write("QuillmarshData/Furlview/Archive/ODD", ArchiveWithUnstoredNames());
                     SetNextTextAnswer("ODD");
                     program.Trigger("FileMenuLoad");
                     EXPECT_EQ(program.state.day.ReportNames, std::vector<std::string>{"A1-Aqu.RPT"});
                 },
                 nullptr, nullptr, true, {}, {}, nullptr, ArchiveWithUnstoredNames},
        // PRINT in a PCL mode that cannot reach its printer says so and does
        // not say "-OK-".
        FaultRow{"PclPrintWithoutTheScheduler",
                 [](TempProfile& p, auto&) {
                     cupsSetServer((p.path() + "no-scheduler.sock").c_str());
                     return true;
                 },
                 [](TempProfile&, StartedProgram& program) {
                     QTest::mouseClick(program.form->findChild<QPushButton*>("PrintButton"), Qt::LeftButton);
                     cupsSetServer(nullptr);
                     EXPECT_TRUE(Contains(program.messages.texts, "Cannot print on FurlGone: "));
                     EXPECT_EQ(program.form->findChild<QLabel*>("PrintStatus")->text().toStdString(), "");
                 },
                 nullptr, nullptr, true, {}, {}, nullptr, nullptr, PrinterWithoutScheduler},
        // A run without a window on the same folder tree, from another session
        // (another runtime folder) and from none (as cron, su and ssh start
        // it): refused, while the window holds the tree as its entry takes it.
        FaultRow{"ARunWithoutAWindowFromAnotherSession", nullptr,
                 [](TempProfile& p, StartedProgram&) {
                     ASSERT_EQ(LockFolderTree(0).state, TreeLock::State::Held);
                     const std::string reports = p.Read("QuillmarshData/Furlview/" + AReport());
                     TempFolder runtime;
                     ::chmod(runtime.path().c_str(), 0700);
                     for (const QString& folder : {QString::fromStdString(runtime.path()), QString()}) {
                         const ProgramRun run = RunProgram({"--list"}, {{"XDG_RUNTIME_DIR", folder}});
                         EXPECT_EQ(run.status, 1);
                         EXPECT_EQ(run.err, std::string("furlview: ") + kRunningMessage + "\n");
                         EXPECT_EQ(run.out, "");
                     }
                     EXPECT_EQ(p.Read("QuillmarshData/Furlview/" + AReport()), reports);
                 },
                 nullptr, nullptr, true, {"!Furlview@@@"}},
        // A report issued again: the last issue is what the viewer shows (and
        // what prints and is edited), listed once at the first place.
        FaultRow{"AReportIssuedAgain", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     int listed = 0;
                     for (const std::string& name : program.Items())
                         listed += CaseFolded(name) == CaseFolded(AReport());
                     EXPECT_EQ(listed, 1);
                     EXPECT_NE(p.Read("QuillmarshData/Furlview/" + AReport()).find(kCorrection), std::string::npos);
                     program.form->ShowInViewer(AReport());
                     EXPECT_NE(program.form->ViewerText().find(kCorrection), std::string::npos);
                 },
                 nullptr, nullptr, true, {}, {}, DayWithAReportIssuedAgain},
        // A name that would share another report's twin starts no report, and
        // its lines are in no other report either.
        FaultRow{"ANameThatSharesATwin", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     EXPECT_LT(program.list().RowOf(SharedTwinName()), 0);
                     for (const std::string& name : program.state.day.ReportNames)
                         EXPECT_EQ(p.Read("QuillmarshData/Furlview/" + name).find("line of the shared twin"),
                                   std::string::npos)
                             << name;
                 },
                 nullptr, nullptr, true, {}, {}, DayWithANameSharingATwin},
        // A split that fails part way leaves nothing but the day's text, and
        // lists no report whose files were never made.
        FaultRow{"ASplitThatFailsPartWay",
                 [](TempProfile& p, auto&) {
                     fs::create_directories(p.Base(EReport()));
                     return true;
                 },
                 nullptr, EReport().c_str(), nullptr, false, {EReport()}},
        // The day's text rewritten in place at the same size, its time set
        // back, while the reports are out: the close merges the text as it
        // now stands.
        FaultRow{"DayTextRewrittenInPlaceWithItsTimeSetBack", nullptr,
                 [](TempProfile& p, StartedProgram&) {
                     const std::string path = p.Base("Furlview.TXT");
                     const FileStamp stamp = StampOf(path);
                     {
                         OutFile inPlace(path);
                         inPlace.Write(DayWithTheRefusedReportMoved());
                         inPlace.Commit();
                     }
                     const timespec times[2] = {{0, UTIME_OMIT},
                                                {static_cast<time_t>(stamp.changedNs / 1000000000),
                                                 static_cast<long>(stamp.changedNs % 1000000000)}};
                     ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                     ASSERT_TRUE(StampOf(path) == stamp);
                 },
                 nullptr, nullptr, true, {}, {}, DayWithARefusedReport, DayWithTheRefusedReportMoved},
        // A report past what the viewer holds shows cut with a count of the
        // lines left out; the editor refuses it before it opens.
        FaultRow{"AReportOf12Megabytes", nullptr,
                 [](TempProfile&, StartedProgram& program) {
                     const int row = program.list().RowOf(HugeReport());
                     ASSERT_GE(row, 0);
                     program.form->ShowInViewer(HugeReport());
                     const std::string shown = program.form->ViewerText();
                     EXPECT_LT(shown.size(), kViewerTextBytes + kViewerLineChars);
                     EXPECT_NE(shown.find("report cut: "), std::string::npos);
                     program.list().selectFromCode(row);
                     program.Trigger("MenuEdit");
                     EXPECT_TRUE(Contains(program.messages.texts, "too big for the editor"));
                 },
                 nullptr, nullptr, true, {}, {}, DayWithAHugeReport},
        // An archive save that passes the file-size limit fails with the
        // system's message; the archive is not left half written.
        FaultRow{"ArchiveSavePastTheFileSizeLimit", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     {
                         FileSizeLimit limit(64 * 1024);
                         SetNextTextAnswer("BIG");
                         program.Trigger("FileMenuSave");
                     }
                     EXPECT_TRUE(Contains(program.messages.texts, "File too large"));
                     EXPECT_FALSE(fs::exists(p.Base("Archive/BIG")));
                 },
                 nullptr, nullptr, true, {}},
        // A full disk while the split holds a long line, and a PDF file whose
        // name a folder has: the messages name the user's files, and no
        // temporary file is left.
        FaultRow{"FullDiskUnderALongLine",
                 [](TempProfile& p, std::unique_ptr<SmallDisk>& disk) {
                     std::size_t room = DayWithALongLine().size() + (3 << 20) / 2;
                     return OnOwnDisk(p, disk, "size=" + std::to_string(room / 1024) + "k", DayWithALongLine());
                 },
                 nullptr, "Furlview.TXT", nullptr, false, {"*reports*", "A01Big.RPT", "A0~Big.RPT"}, {}, DayWithALongLine},
        FaultRow{"PdfOverAFolderOfItsName", nullptr,
                 [](TempProfile& p, StartedProgram& program) {
                     fs::create_directories(p.Base("Out.pdf"));
                     SetNextFileAnswer(p.Base("Out.pdf"));
                     program.Trigger("SavePdfMenu");
                     EXPECT_TRUE(Contains(program.messages.texts, "Out.pdf"));
                 },
                 nullptr, nullptr, true, {"Out.pdf"}},
        // A PDF file on a full disk: the message names the user's file, and
        // nothing is left in its folder.
        FaultRow{"PdfOnAFullDisk",
                 [](TempProfile& p, std::unique_ptr<SmallDisk>& disk) {
                     fs::create_directories(p.path() + "Out");
                     disk = std::make_unique<SmallDisk>(p.path() + "Out", "size=64k");
                     return disk->mounted();
                 },
                 [](TempProfile& p, StartedProgram& program) {
                     SetNextFileAnswer(p.path() + "Out/Day.pdf");
                     program.Trigger("SavePdfMenu");
                     ASSERT_EQ(program.messages.texts.size(), 1u);
                     EXPECT_NE(program.messages.texts[0].find("\"" + p.path() + "Out/Day.pdf\""), std::string::npos)
                         << program.messages.texts[0];
                     EXPECT_NE(program.messages.texts[0].find("No space left on device"), std::string::npos)
                         << program.messages.texts[0];
                     EXPECT_TRUE(fs::is_empty(p.path() + "Out"));
                 },
                 nullptr, nullptr, true, {}}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
