// run-stages day PROFILE OUT
// run-stages print FILE OUT
//
// Runs the stages of a day as the program runs them and copies what each
// leaves into a folder of OUT, so that the outputs of two builds can be
// compared byte for byte:
//   day    on the profile PROFILE (USERPROFILE): the start-up (OUT/start: the
//          base folder's files, the day's text and every report file and
//          twin; OUT/start.list: the report list, a row a line, "*" before a
//          checked one), the print file a PRINT of the checked reports makes
//          (OUT/print/Furlview.PRN, stamped Monday 10:20:30), the PCL output
//          of it in every layout (OUT/print/G.PCL, ... GLD.PCL on legal paper
//          with duplex), "Save as PDF" in every print mode on letter paper
//          with margins of 12.5 points (OUT/pdf/mode-N.pdf, for a print file
//          of at most 4 MB), the E reports cut again to three lines as the
//          options dialog does (OUT/relimit) and the shut-down (OUT/close).
//   print  the PCL output of the print file FILE in every layout (OUT/G.PCL ...).
// Messages the program would show go to standard error, and the run goes on.
#include "app/startup.hpp"
#include "intake/day_intake.hpp"
#include "platform/core/files.hpp"
#include "platform/cups/printers.hpp"
#include "platform/widgets/dialogs.hpp"
#include "printing/forms/print_preview.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/print_modes.hpp"
#include "printing/print_job.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"
#include "print_stages.hpp"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Print files larger than this get no PDF of every mode (a run of the older
// build would take minutes); the driver path's PDF of a large day is compared
// through compose-win.
constexpr std::uintmax_t kLargestPdfPrintFile = 4u << 20;

// The files (not the folders) of folder, copied into out.
void KeepFiles(const std::string& folder, const std::string& out)
{
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), out + "/" + entry.path().filename().string(),
                          fs::copy_options::overwrite_existing);
}

void WriteList(const fv::Catalogue& listing, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (const fv::ReportRow& row : listing.items)
        out << (row.checked ? "*" : " ") << row.name << "\n";
    out << "selected " << listing.selected << "\n";
}

template <class Step>
void Stage(const char* name, Step step)
{
    try {
        step();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "run-stages: %s: %s\n", name, e.what());
    }
}

int RunDay(const std::string& profile, const std::string& out)
{
    ::setenv("USERPROFILE", profile.c_str(), 1);
    fv::RunState state;
    fv::Catalogue listing;
    Stage("start-up", [&] { listing = fv::DirtyUp(state); });
    const std::string base = state.BaseFolder;
    KeepFiles(base, out + "/start");
    WriteList(listing, out + "/start.list");

    Stage("print file", [&] {
        fv::LocalTime monday{};
        monday.isoWeekday = 1;
        monday.hour = 10;
        monday.minute = 20;
        monday.second = 30;
        fv::WritePrintFile(base, listing.items, fv::MakePrintStamp(monday));
        fs::create_directories(out + "/print");
        fs::copy_file(fv::CaselessPath(base, fv::kPrintFile), out + "/print/Furlview.PRN",
                      fs::copy_options::overwrite_existing);
        fv::ComposeEveryLayout(base, out + "/print");
        if (fs::file_size(fv::CaselessPath(base, fv::kPrintFile)) <= kLargestPdfPrintFile) {
            fs::create_directories(out + "/pdf");
            // No printer: the driver modes on Qt's default paper.
            const fv::FixedPrinterList none({}, "");
            for (int mode = 0; mode < fv::kPrintModeCount; ++mode) {
                fv::ModeSheets sheets(base, mode, fv::PaperOptions{mode == 7, false});
                fv::SavePdf(sheets, out + "/pdf/mode-" + std::to_string(mode) + ".pdf", none);
            }
        }
        fv::DeleteLeftWorkFiles(base);
    });

    Stage("re-limit", [&] {
        state.settings.EMax = 3;
        state.settings.RelimitPending = true;
        WriteList(fv::ListDay(state), out + "/relimit.list");
        KeepFiles(base, out + "/relimit");
    });

    Stage("shut-down", [&] { fv::CleanUp(state, nullptr); });
    KeepFiles(base, out + "/close");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "day") != 0 && std::strcmp(argv[1], "print") != 0)) {
        std::fprintf(stderr, "usage: run-stages day PROFILE OUT | run-stages print FILE OUT\n");
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    fv::SetMessageRecorder([](const std::string& text) { std::fprintf(stderr, "run-stages: message: %s\n", text.c_str()); });
    fs::create_directories(argv[3]);
    return std::strcmp(argv[1], "day") == 0 ? RunDay(argv[2], argv[3]) : fv::RunPrintStages(argv[2], argv[3]);
}
