// The performance-line limiter on any twin: the plain file it writes holds
// lines of at most 127 bytes, no more than the twin's lines, and limiting
// again with the same number gives the same file.
#include "fuzz_support.hpp"
#include "intake/performance_limiter.hpp"
#include "platform/core/text_lines.hpp"

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    int n = static_cast<int>(data[0] % 17) - 1;
    fuzz::WriteBytes(base + "E0~Kee", fuzz::AsText(data + 1, size - 1));
    LimitPerformances(base, "E01Kee", n);
    std::vector<std::string> twin = ReadAllLines(base + "E0~Kee");
    std::vector<std::string> plain = ReadAllLines(base + "E01Kee");
    FV_FUZZ_CHECK(plain.size() <= twin.size());
    for (const std::string& line : plain)
        FV_FUZZ_CHECK(line.size() <= kLimiterLineLength);
    std::string first = fuzz::ReadBytes(base + "E01Kee");
    LimitPerformances(base, "E01Kee", n);
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "E01Kee") == first);
    return 0;
}
