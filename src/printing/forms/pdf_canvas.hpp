#pragma once
// The canvas of a PDF file, written by the program itself: every row drawn is
// one text operator on its page, each font is embedded once (the glyphs in
// use), and the pages are those a QPrinter writing the same file would make:
// the same paper and margins, the same fonts (found as Qt finds them, another
// font for a character the first one lacks), the glyphs at the same places.
// Device units are those of `resolution` dots an inch; the page size is the
// printable area, whose top left corner is the origin. Failures throw
// (FileError, or std::runtime_error for a font that cannot be embedded).
#include "platform/core/files.hpp"
#include "printing/canvas.hpp"

#include <QPageLayout>

#include <memory>
#include <string>
#include <tuple>

class QPageSize;

namespace fv {

class PdfCanvas : public Canvas {
public:
    // The document goes to the file at `path`, begun when the document
    // begins; `layout` gives the paper, its margins and its mode (a page of
    // the whole sheet, or the printable area within the margins); `title`
    // goes into the document's information. By `replace`: Unnamed, the file
    // at path is replaced when the document ends, and an aborted document (or
    // a failure) leaves what stood there as it was and nothing of its own;
    // InPlace, the document is written straight into the file at path, which
    // its caller owns.
    PdfCanvas(std::string path, const QPageLayout& layout, int resolution, std::string title,
              OutFile::Replace replace = OutFile::Replace::Unnamed);
    ~PdfCanvas() override;

    // Whether a document was ended, its file written.
    bool Ended() const { return ended_; }

    // The whole sheet of paper of `size` as the page, no margins (as a
    // QPrinter's full page).
    void UseWholeSheet(const QPageSize& size);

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
    struct Document;
    std::string path_;
    QPageLayout layout_;
    int resolution_;
    std::string title_;
    OutFile::Replace replace_;
    bool ended_ = false;
    std::tuple<std::string, double, bool, double> fontKey_;  // the font asked for last: name, points, bold, cell
    bool fontSet_ = false;
    std::unique_ptr<Document> document_;  // while one is open
};

}  // namespace fv
