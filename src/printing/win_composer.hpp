#pragma once
// The printer-driver page composer: prints the combined print file through a
// canvas (the current printer's driver) in "Courier New" bold, every report
// page cut into panels like the PCL composer does, on a virtual page in
// decipoints scaled onto the printable area.
#include "platform/core/progress.hpp"
#include "printing/canvas.hpp"
#include "printing/print_modes.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// Prints baseFolder + fileName (found without regard to case; the name is cut
// to 127 bytes) on the canvas as one document. letter 'J' (and 'I', printed
// alike): portrait 9 pt; 'H': portrait 7 pt; 'G': landscape 7 pt, two panels a
// sheet. Any other letter prints nothing. Report pages of fewer than two lines
// print nothing and take no sheet. A missing input throws FileError before any
// document is begun; a failing read or a printer failure aborts the begun
// document and then passes the error (FileError, the canvas's error) on.
void ComposeWIN(const std::string& baseFolder, std::string_view fileName, char letter, Canvas& canvas);
// The same in the layout a print mode carries.
void ComposeWIN(const std::string& baseFolder, std::string_view fileName, const DriverLayout& layout, Canvas& canvas);

// The sheets ComposeWIN prints of a print file, each of them to be drawn on
// its own: for every sheet, where its report page begins in the file and
// which of the page's sheets it is. A preview draws the sheets it shows from
// it when it shows them, so that only they are ever drawn.
class DriverSheetIndex {
public:
    // Reads the print file once, as ComposeWIN reads it, drawing nothing;
    // progress learns the bytes read. Errors as ComposeWIN's reading.
    DriverSheetIndex(const std::string& baseFolder, std::string_view fileName, const DriverLayout& layout,
                     Progress& progress = NoProgress());

    std::size_t SheetCount() const { return sheets_.size(); }
    const DriverLayout& layout() const { return layout_; }
    // Draws sheet `sheet` (counted from 0) on the canvas's page, set to the
    // layout's orientation, exactly as ComposeWIN draws it on its sheet: the
    // font, then every row. FileError when the print file cannot be read
    // again or no longer holds the page.
    void DrawSheet(std::size_t sheet, Canvas& canvas) const;

private:
    struct Sheet {
        std::uint64_t offset;      // where its report page begins
        std::uint8_t sheetOfPage;  // 0 for the page's first sheet
    };
    std::string path_;
    const DriverLayout& layout_;
    std::vector<Sheet> sheets_;
};

}  // namespace fv
