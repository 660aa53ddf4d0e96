#pragma once
// The sheets of a print job as the preview shows them. Opening finds where
// each sheet stands in the job's print file (driver modes) or PCL stream (PCL
// modes) and draws nothing; a sheet is laid out only when it is looked at,
// from its rows, into glyph runs placed as the program's PDF file places them
// (the same paper, resolution, fonts and glyph advances), and the last few
// laid out are kept. So opening costs the composing of the job, paging costs
// one sheet, and what is held does not grow with the day.
#include "platform/core/progress.hpp"
#include "printing/forms/print_fonts.hpp"

#include <QGlyphRun>
#include <QPageLayout>
#include <QPointF>
#include <QSize>

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace fv {

class DriverSheetIndex;
class ModeSheets;
class PclSheetIndex;

// One sheet laid out: its glyph runs in device units from the paper's top
// left corner (the baseline origin of each glyph), and what each run reads.
struct SheetDrawing {
    struct Run {
        QGlyphRun glyphs;
        std::string text;  // its code page 437 bytes
        QPointF at;        // the baseline origin of its first glyph
    };
    std::vector<Run> runs;
};

class PreviewSheets {
public:
    // The sheets of `sheets` at kDriverResolution: a driver mode's laid out
    // on `driverPage` (the page of a PDF file of the job; the mode sets the
    // orientation), a PCL mode's on the whole sheet of its paper. Reads the
    // print file or the PCL stream once (progress tells how far, and may
    // stop it); the errors are the composer's and the PCL painter's.
    PreviewSheets(const ModeSheets& sheets, const QPageLayout& driverPage, Progress& progress = NoProgress());
    ~PreviewSheets();
    PreviewSheets(const PreviewSheets&) = delete;
    PreviewSheets& operator=(const PreviewSheets&) = delete;

    std::size_t Count() const;
    // The page the sheets are laid out on, and its whole paper in device
    // units at the resolution.
    const QPageLayout& Page() const { return page_; }
    QSize PaperPixels() const;
    int Resolution() const;

    // Sheet `sheet` (counted from 0), laid out when first asked for; kept
    // while it is among the last ones asked for. Throws what reading the
    // work file again throws.
    std::shared_ptr<const SheetDrawing> Sheet(std::size_t sheet);
    // Whether the sheet is laid out and kept.
    bool Holds(std::size_t sheet) const;
    // Paints the sheet, white paper and black text, with the painter's
    // coordinates in the paper's device units (the caller scales them).
    void Paint(QPainter& painter, std::size_t sheet);

private:
    class Recorder;
    std::unique_ptr<DriverSheetIndex> driver_;
    std::unique_ptr<PclSheetIndex> pcl_;
    QPageLayout page_;
    PrintFonts fonts_;
    // The sheets laid out last, the newest first.
    std::list<std::pair<std::size_t, std::shared_ptr<const SheetDrawing>>> kept_;
};

}  // namespace fv
