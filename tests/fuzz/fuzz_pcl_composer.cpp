// The PCL composer on any print file in every mode: a PCL stream is made for
// the four print letters (and none for another), and every page piece it
// writes ends with the closing reset.
#include "fuzz_support.hpp"
#include "platform/core/errors.hpp"
#include "printing/pcl_composer.hpp"

#include <filesystem>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    const char letter = fuzz::LayoutLetter(data[0]);
    bool legal = data[0] & 0x10, duplex = data[0] & 0x20;
    std::filesystem::remove(base + "Furlview.PCL");
    fuzz::WriteBytes(base + "Furlview.PRN", fuzz::AsText(data + 1, size - 1));
    ComposePCL(base, "furlview.prn", letter, legal, duplex);
    std::string pcl = fuzz::ReadBytes(base + "Furlview.PCL");
    if (letter == 'K') {
        FV_FUZZ_CHECK(!std::filesystem::exists(base + "Furlview.PCL"));
        return 0;
    }
    FV_FUZZ_CHECK(std::filesystem::exists(base + "Furlview.PCL"));
    FV_FUZZ_CHECK(pcl.empty() || pcl.compare(pcl.size() - 2, 2, "\x1B" "E") == 0);
    return 0;
}
