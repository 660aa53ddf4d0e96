#pragma once
// The sheets of a print job as progress counts them: a canvas that tells,
// at every sheet it begins, which sheet of how many is being composed, and
// the driver composer's sheets counted beforehand without drawing them.
#include "platform/core/progress.hpp"
#include "printing/canvas.hpp"
#include "printing/print_modes.hpp"
#include "printing/sheet_count.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

// Draws on `inner`, telling progress "Composing sheet N of total" as each
// sheet begins (and counting them). A cancel there throws out of
// BeginDocument, before the document begins, or out of NewPage, so the
// document is aborted as after any failure.
class SheetProgressCanvas : public SheetCountingCanvas {
public:
    SheetProgressCanvas(Canvas& inner, Progress& progress, std::uint64_t total);

    void BeginDocument() override;
    void NewPage() override;

private:
    Progress& progress_;
    std::uint64_t total_;
};

// The sheets the driver composer prints of baseFolder + fileName in a layout
// (the count does not depend on the paper), found by composing on a canvas
// that draws nothing. Errors as ComposeWIN.
std::uint64_t CountDriverSheets(const std::string& baseFolder, std::string_view fileName, const DriverLayout& layout,
                                Progress& progress = NoProgress());

}  // namespace fv
