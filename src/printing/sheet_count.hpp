#pragma once
// How many sheets a job put out, for the note that tells where it went: the
// pages a driver-family job drew on its canvas, the form feeds of a composed
// PCL stream.
#include "printing/canvas.hpp"

#include <cstddef>
#include <string>

namespace fv {

// A canvas that passes every call on to another one and counts the pages of
// the documents drawn through it (a begun document has its first page).
class SheetCountingCanvas : public Canvas {
public:
    explicit SheetCountingCanvas(Canvas& canvas) : canvas_(canvas) {}

    std::size_t Sheets() const { return sheets_; }

    void SetOrientation(PageOrientation orientation) override { canvas_.SetOrientation(orientation); }
    int PageWidth() const override { return canvas_.PageWidth(); }
    int PageHeight() const override { return canvas_.PageHeight(); }
    void BeginDocument() override
    {
        canvas_.BeginDocument();
        ++sheets_;
    }
    void NewPage() override
    {
        canvas_.NewPage();
        ++sheets_;
    }
    void EndDocument() override { canvas_.EndDocument(); }
    void AbortDocument() noexcept override { canvas_.AbortDocument(); }
    void SetCellFont(std::string_view name, double points, bool bold, double cell) override
    {
        canvas_.SetCellFont(name, points, bold, cell);
    }
    void DrawText(int x, int y, std::string_view text) override { canvas_.DrawText(x, y, text); }

private:
    Canvas& canvas_;
    std::size_t sheets_ = 0;
};

// The sheets of the PCL stream file at path: one for every form feed the
// composer ends a sheet with (report rows never hold one, as 0x0C ends a
// report page). Throws FileError when the file cannot be read.
std::size_t CountPclSheets(const std::string& path);

}  // namespace fv
