/*
 * Implements the canvas calls over a QPrinter held by reference, which must outlive the canvas;
 * the document and drawing calls return without effect, and both page measures are 0.
 */
#include "printing/printer_canvas.hpp"

#include <QPainter>
#include <QPrinter>

namespace fv {

PrinterCanvas::PrinterCanvas(QPrinter& printer) : printer_(printer) {}
PrinterCanvas::~PrinterCanvas() = default;
void PrinterCanvas::SetOrientation(PageOrientation) {}
int PrinterCanvas::PageWidth() const { return 0; }
int PrinterCanvas::PageHeight() const { return 0; }
void PrinterCanvas::BeginDocument() {}
void PrinterCanvas::NewPage() {}
void PrinterCanvas::EndDocument() {}
void PrinterCanvas::AbortDocument() noexcept {}
void PrinterCanvas::SetFont(std::string_view, int, bool) {}
void PrinterCanvas::DrawText(int, int, std::string_view) {}

}  // namespace fv
