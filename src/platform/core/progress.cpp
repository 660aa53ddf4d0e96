/*
 * Turns a stage and its count into the text shown to the user, and supplies one shared reporter
 * that ignores every call.
 */
#include "platform/core/progress.hpp"

#include <algorithm>

namespace fv {

namespace {

class Silent final : public Progress {
public:
    void Begin(const ProgressStage&) override {}
    void Advance(std::uint64_t) override {}
    void Pause() override {}
};

void ReplaceAll(std::string& text, std::string_view mark, const std::string& by)
{
    // The search resumes behind the inserted text, so a replacement is never scanned itself.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
}

}  // namespace

Progress& NoProgress()
{
    static Silent silent;
    return silent;
}

std::string GroupedCount(std::uint64_t n)
{
    std::string digits = std::to_string(n);
    // Works from the right: 1234567 becomes 1234,567 and then 1,234,567. Stopping at three digits
    // keeps 123 from gaining a leading comma.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

std::string StageText(const ProgressStage& stage, std::uint64_t done)
{
    std::string text = stage.text;
    ReplaceAll(text, "{done}", GroupedCount(stage.total > 0 ? std::min(done, stage.total) : done));
    ReplaceAll(text, "{total}", GroupedCount(stage.total));
    return text;
}

}  // namespace fv
