#pragma once
// The PCL page painter: reads a PCL stream of exactly the kind the PCL
// composer writes and draws its sheets on a canvas, so that a preview, a PDF
// file or an image shows what the printer will put on paper.
//
// It understands that subset and nothing more: reset (ESC E), orientation
// (ESC &l#O, 0 portrait, 1 landscape), paper size (ESC &l#A, 2 letter,
// 3 legal), duplex (ESC &l#S, noted only), the fixed-pitch font (ESC (s with
// 0p, pitch h, height v, style 0 s, weight b, typeface 0 T), the PC-8 symbol
// set (ESC (10U), the decipoint cursor (ESC &a#v#H, absolute, or relative
// with a sign), text and the form feed. Anything else is an error that names
// its byte offset: the painter never guesses what a printer would do.
#include "platform/core/progress.hpp"
#include "printing/canvas.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// A byte sequence outside the painter's subset, or a job whose sheets differ
// in orientation or paper. offset counts from the stream's first byte.
class PclStreamError : public std::runtime_error {
public:
    PclStreamError(std::size_t offset, const std::string& what);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// One run of text as the printer places it: the cursor (the text's baseline
// start) in decipoints from the logical page's origin, the font's pitch
// (characters per inch) and height (points), the code page 437 bytes.
struct PclTextRun {
    double x = 0, y = 0;
    double pitch = 10, height = 12;
    std::string text;
};

// One sheet that comes out of the printer, with the texts printed on it.
struct PclSheet {
    bool landscape = false;
    bool legal = false;
    std::vector<PclTextRun> runs;
};

// Every sheet of a stream. All sheets of one job share the orientation and
// paper of the first (the composer sets them alike for every report page).
struct PclJob {
    bool landscape = false;
    bool legal = false;
    bool duplex = false;  // long-edge duplex was asked for
    std::vector<PclSheet> sheets;
};

// Reads a stream into sheets. A sheet comes out at every form feed (blank or
// not), and at a reset or a change of page set-up when text is on it. Throws
// PclStreamError for anything outside the subset. Progress learns, at every
// form feed, the bytes read so far (the stage "Reading the composed sheets").
PclJob ReadPclJob(std::string_view stream, Progress& progress = NoProgress());
// Reads the file at path (FileError when it cannot) and then as ReadPclJob.
PclJob ReadPclFile(const std::string& path, Progress& progress = NoProgress());
// Reads the file at path as ReadPclFile does, a piece at a time, handing each
// sheet to `take` as soon as it is complete, in order: only the sheet being
// read is held, whatever the size of the job. Returns the job without its
// sheets (orientation, paper, duplex). The errors are ReadPclFile's, and
// whatever `take` throws.
PclJob ReadPclFileBySheet(const std::string& path, const std::function<void(PclSheet&&)>& take,
                          Progress& progress = NoProgress());

// The sheets of a PCL stream file, each to be read on its own: for every
// sheet, where in the file its reading may start and the printer's state
// there. A preview reads the sheets it shows when it shows them, so that only
// they are ever held.
class PclSheetIndex {
public:
    // Reads the file once, checking it as ReadPclFile does, and keeps no
    // text. The errors are ReadPclFile's.
    explicit PclSheetIndex(const std::string& path, Progress& progress = NoProgress());
    ~PclSheetIndex();
    PclSheetIndex(PclSheetIndex&&) noexcept;

    // The job without its sheets: orientation, paper, duplex.
    const PclJob& job() const { return job_; }
    std::size_t SheetCount() const;
    // Sheet `sheet` (counted from 0) as ReadPclFile reads it. FileError when
    // the file cannot be read again or no longer holds the sheet.
    PclSheet ReadSheet(std::size_t sheet) const;

    struct SheetStart;

private:
    std::string path_;
    PclJob job_;
    std::vector<SheetStart> starts_;
};

// Draws one sheet of the job on the canvas's page now begun, as PaintPclJob
// draws it there: the canvas set to the job's orientation, the whole sheet
// mapped onto its page.
void PaintPclSheet(const PclJob& job, const PclSheet& sheet, Canvas& canvas);

// The width in decipoints of one character at a pitch (characters an inch) as
// the printer places it: the printer holds the distance from one character to
// the next in 1/7200 inch, so 16.67 characters an inch are 0.06 in apart
// (43.2 decipoints) and 12 are 0.1 in apart.
double PclCellWidth(double pitch);

// The sheet in decipoints (720 to the inch) for the job's paper and orientation.
int PclSheetWidth(const PclJob& job);
int PclSheetHeight(const PclJob& job);

// The screen face the painter draws the printer's Line Printer font with: a
// fixed-pitch face with the box-drawing glyphs of code page 437.
inline constexpr const char* kPclScreenFace = "DejaVu Sans Mono";

// Draws the job on the canvas as one document, one canvas page per sheet:
// the orientation is set, the whole sheet is mapped onto the canvas's page
// (so a canvas over a full-page printer of the job's paper draws at true
// size), and each text run is one DrawText in kPclScreenFace at the size
// whose characters are exactly the printer's cells at the run's pitch
// (PclCellWidth), however fractional that size is. A job without sheets draws nothing.
// A canvas failure aborts the document and is passed on.
void PaintPclJob(const PclJob& job, Canvas& canvas);
// PaintPclJob for the stream file at path, holding one sheet at a time: the
// file is read once to check it and count its sheets (progress: "Reading the
// composed sheets"), then canvasFor gives the canvas for the job and its
// sheet count, and the file is read again, each sheet drawn as it is read.
// A stream without sheets draws nothing and asks for no canvas.
void PaintPclFile(const std::string& path, Progress& progress,
                  const std::function<Canvas&(const PclJob& job, std::size_t sheets)>& canvasFor);

}  // namespace fv
