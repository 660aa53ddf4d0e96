#pragma once
// Cuts an E report ("Performances") to the chosen number of past-performance
// lines per horse. It always starts from the twin, which holds the whole
// report, so limiting again with another number gives the same result as
// limiting once with it.
#include <cstddef>
#include <string>
#include <string_view>

namespace fv {

inline constexpr std::size_t kLimiterLineLength = 127;

// Whether a line (as cut to 127 bytes) is one performance line of a horse's
// box: the vertical rule 0xB3 at columns 42 and 64.
bool IsPerformanceLine(std::string_view line);

// The limiter's decision line by line: fed the lines of a whole E report in
// order, each as cut to 127 bytes, it tells which of them the shortened report
// keeps (at most n performance lines in each box, n clamped to 1..14).
class PerformanceFilter {
public:
    explicit PerformanceFilter(int n);
    bool Keeps(std::string_view line);

private:
    int n_;
    bool inBox_ = false;
    int count_ = 0;
};

// Rewrites baseFolder + name from baseFolder + TwinName(name), keeping at most
// n (clamped to 1..14) performance lines in each box. Lines are cut to 127
// bytes. The plain file is replaced as a whole. A name that may not name a
// report file (IsUsableReportName) is left alone.
void LimitPerformances(const std::string& baseFolder, const std::string& name, int n);

}  // namespace fv
