// The options reader on any file: it never fails on content, what it reads is
// written back in the options file's shape, and that file reads back the same.
#include "fuzz_support.hpp"
#include "state/settings.hpp"

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& base = fuzz::Base();
    std::string path = base + "Exec/Furlview.OPT";
    fuzz::WriteBytes(path, fuzz::AsText(data, size));
    Settings settings;
    ReadOptions(path, settings);
    FV_FUZZ_CHECK(settings.EMax <= 15 && PrintFlagsFor(settings.Print) <= 31);
    WriteOptions(path, settings);
    Settings again = settings;
    ReadOptions(path, again);
    FV_FUZZ_CHECK(again.ReportKinds == settings.ReportKinds);
    FV_FUZZ_CHECK(again.Print == settings.Print && again.EMax == settings.EMax);
    return 0;
}
