#pragma once
// The canvas on a QPrinter: a CUPS queue (Qt sends the document to it as
// PDF), a print preview's printer, or a PDF file. Device units are the
// printer's device pixels; the page size is the printable area, whose top
// left corner is the origin. Failures throw std::runtime_error naming the
// printer ("Cannot print on ...").
#include "printing/canvas.hpp"

#include <memory>
#include <string>

class QPainter;
class QPrinter;

namespace fv {

class PrinterCanvas : public Canvas {
public:
    // Draws on `printer`, which the caller owns and has set up (queue or
    // output file, paper); the canvas sets only the orientation.
    explicit PrinterCanvas(QPrinter& printer);
    ~PrinterCanvas() override;

    void SetOrientation(PageOrientation orientation) override;
    int PageWidth() const override;
    int PageHeight() const override;
    void BeginDocument() override;
    void NewPage() override;
    void EndDocument() override;
    void AbortDocument() noexcept override;
    void SetCellFont(std::string_view name, double points, bool bold, double cell) override;
    void DrawText(int x, int y, std::string_view text) override;

private:
    std::string PrinterLabel() const;  // the queue or output file, for messages
    void ApplyFont();

    QPrinter& printer_;
    std::unique_ptr<QPainter> painter_;  // while a document is open
    std::string fontName_;
    double fontPoints_ = 0;
    bool fontBold_ = false;
    double fontCell_ = 0;
    int ascent_ = 0;  // of the font on the printer, in device pixels
};

}  // namespace fv
