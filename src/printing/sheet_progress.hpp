#pragma once
// The sheets of a print job as progress counts them: a canvas that tells,
// at every sheet it begins, which sheet of how many is being composed, and
// the driver composer's sheets counted beforehand without drawing them.
#include "platform/core/progress.hpp"
#include "printing/canvas.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

// Draws on `inner`, telling progress "Composing sheet N of total" as each
// sheet begins. A cancel there throws out of NewPage, so the document is
// aborted as after any failure.
class SheetProgressCanvas : public Canvas {
public:
    SheetProgressCanvas(Canvas& inner, Progress& progress, std::uint64_t total);

    void SetOrientation(PageOrientation orientation) override { inner_.SetOrientation(orientation); }
    int PageWidth() const override { return inner_.PageWidth(); }
    int PageHeight() const override { return inner_.PageHeight(); }
    void BeginDocument() override;
    void NewPage() override;
    void EndDocument() override { inner_.EndDocument(); }
    void AbortDocument() noexcept override { inner_.AbortDocument(); }
    void SetFont(std::string_view name, int points, bool bold) override { inner_.SetFont(name, points, bold); }
    void DrawText(int x, int y, std::string_view text) override { inner_.DrawText(x, y, text); }

private:
    Canvas& inner_;
    Progress& progress_;
    std::uint64_t total_;
    std::uint64_t sheet_ = 0;
};

// The sheets the driver composer prints of baseFolder + fileName in a layout
// letter (the count does not depend on the paper), found by composing on a
// canvas that draws nothing. Errors as ComposeWIN.
std::uint64_t CountDriverSheets(const std::string& baseFolder, std::string_view fileName, char letter,
                                Progress& progress = NoProgress());

}  // namespace fv
