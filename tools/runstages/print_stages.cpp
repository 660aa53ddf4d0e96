/*
 * Composes one print file into PCL in a fixed set of layouts and keeps a copy of each result.
 * RunPrintStages puts the file into a scratch folder under the name kPrintFile, the name
 * ComposeEveryLayout hands to the composer.
 */
#include "print_stages.hpp"

#include "platform/core/files.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/print_job.hpp"
#include "state/folder_tree.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace fv {

namespace fs = std::filesystem;

void ComposeEveryLayout(const std::string& base, const std::string& out)
{
    fs::create_directories(out);
    struct Layout {
        char letter;
        bool legal, duplex;
    };
    for (const Layout& l : {Layout{'G', false, false}, Layout{'H', false, false}, Layout{'I', false, false},
                            Layout{'J', false, false}, Layout{'G', true, true}, Layout{'H', true, false},
                            Layout{'J', false, true}}) {
        // Every pass leaves its result under the one name kPclOutputFile, so it must be copied out
        // before the next pass. The flags make the kept names differ: J with duplex becomes
        // JD.PCL, G with both flags GLD.PCL.
        ComposePCL(base, kPrintFile, l.letter, l.legal, l.duplex);
        std::string name = std::string(1, l.letter) + (l.legal ? "L" : "") + (l.duplex ? "D" : "") + ".PCL";
        fs::copy_file(CaselessPath(base, kPclOutputFile), out + "/" + name, fs::copy_options::overwrite_existing);
    }
}

int RunPrintStages(const std::string& file, const std::string& out)
{
    try {
        fs::create_directories(out);
        const ScratchFolder scratch("fv-run-stages");
        fs::copy_file(file, scratch.path() + kPrintFile);
        ComposeEveryLayout(scratch.path(), out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "run-stages: compose: %s\n", e.what());
    }
    return 0;
}

}  // namespace fv
