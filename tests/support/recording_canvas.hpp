#pragma once
// A canvas that records every drawing call instead of printing, for tests of
// the driver composer and the schedule printer. The page size is whatever the
// test sets for each orientation.
#include "printing/canvas.hpp"

#include <string>
#include <vector>

namespace fv {

struct CanvasCall {
    enum Kind { Orientation, Begin, NewPage, End, Abort, Font, Text } kind;
    int x = 0, y = 0;     // Text: the position
    double points = 0;    // Font: the size
    double cell = 0;      // Font: the character cell (0: the face's own advance)
    bool bold = false;    // Font
    std::string text{};   // Text: the bytes; Font: the face name
    PageOrientation orientation = PageOrientation::Portrait;  // Orientation

    bool operator==(const CanvasCall&) const = default;
};

class RecordingCanvas : public Canvas {
public:
    // The page in device units for portrait; landscape swaps the two unless
    // set apart with SetLandscapePage.
    RecordingCanvas(int width = 4800, int height = 6360) : portraitW_(width), portraitH_(height),
        landscapeW_(height), landscapeH_(width) {}
    void SetLandscapePage(int width, int height) { landscapeW_ = width; landscapeH_ = height; }

    void SetOrientation(PageOrientation o) override
    {
        orientation_ = o;
        calls.push_back({CanvasCall::Orientation, 0, 0, 0, 0, false, {}, o});
    }
    int PageWidth() const override { return orientation_ == PageOrientation::Portrait ? portraitW_ : landscapeW_; }
    int PageHeight() const override { return orientation_ == PageOrientation::Portrait ? portraitH_ : landscapeH_; }
    void BeginDocument() override { calls.push_back({CanvasCall::Begin}); }
    void NewPage() override { calls.push_back({CanvasCall::NewPage}); }
    void EndDocument() override { calls.push_back({CanvasCall::End}); }
    void AbortDocument() noexcept override { calls.push_back({CanvasCall::Abort}); }
    void SetCellFont(std::string_view name, double points, bool bold, double cell) override
    {
        calls.push_back({CanvasCall::Font, 0, 0, points, cell, bold, std::string(name)});
    }
    void DrawText(int x, int y, std::string_view text) override
    {
        calls.push_back({CanvasCall::Text, x, y, 0, 0, false, std::string(text)});
    }

    // The texts drawn, sheet by sheet (a NewPage starts the next sheet).
    std::vector<std::vector<CanvasCall>> Sheets() const
    {
        std::vector<std::vector<CanvasCall>> sheets;
        bool begun = false;
        for (const CanvasCall& c : calls) {
            if (c.kind == CanvasCall::Begin) {
                sheets.emplace_back();
                begun = true;
            } else if (c.kind == CanvasCall::NewPage && begun) {
                sheets.emplace_back();
            } else if (c.kind == CanvasCall::Text && begun) {
                sheets.back().push_back(c);
            }
        }
        return sheets;
    }

    std::vector<CanvasCall> calls;

private:
    PageOrientation orientation_ = PageOrientation::Portrait;
    int portraitW_, portraitH_, landscapeW_, landscapeH_;
};

}  // namespace fv
