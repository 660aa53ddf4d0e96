#pragma once
// The drawing surface of the driver composer and the schedule printer: a
// printer's page seen in its own device units. The program draws on a
// QPrinter through it; tests record the calls instead; a preview or a PDF file
// is the same QPrinter surface on another device.
#include <string_view>

namespace fv {

enum class PageOrientation { Portrait, Landscape };

class Canvas {
public:
    virtual ~Canvas() = default;

    // Chosen before the document begins; the page size follows it.
    virtual void SetOrientation(PageOrientation orientation) = 0;
    // The printable area of a page in device units, for the orientation set.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;

    // One document is one print job: begin, pages separated by NewPage, end.
    // Printer failures throw (std::runtime_error with the printer's text).
    virtual void BeginDocument() = 0;
    virtual void NewPage() = 0;
    virtual void EndDocument() = 0;
    // Ends a begun document without printing it (after a failure half way),
    // so that no half-made job is left waiting. Never throws.
    virtual void AbortDocument() noexcept = 0;

    // The font of the texts drawn after it: a face asked for by name, its size
    // in points, bold or not; each character stands at the face's own
    // advance after the one before it.
    void SetFont(std::string_view name, double points, bool bold) { SetCellFont(name, points, bold, 0); }
    // The same with every character `cell` device units after the one before
    // it, whatever the face's own advance (a printer's fixed pitch); a cell of
    // 0 is the face's own advance.
    virtual void SetCellFont(std::string_view name, double points, bool bold, double cell) = 0;
    // Draws code page 437 bytes with the text's top left corner at (x, y).
    virtual void DrawText(int x, int y, std::string_view text) = 0;
};

// Draws one document on the canvas: begins it, runs draw (which draws its
// pages) and ends it. When draw or the end fails, the document is aborted, so
// no half-made job is left waiting, and the failure goes on.
template <class Draw>
void DrawDocument(Canvas& canvas, Draw&& draw)
{
    canvas.BeginDocument();
    try {
        draw();
        canvas.EndDocument();
    } catch (...) {
        canvas.AbortDocument();
        throw;
    }
}

}  // namespace fv
