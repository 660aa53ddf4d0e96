#pragma once
// The printer-driver page composer: prints the combined print file through a
// canvas (the current printer's driver) in "Courier New" bold, every report
// page cut into panels like the PCL composer does, on a virtual page in
// decipoints scaled onto the printable area.
#include "printing/canvas.hpp"
#include "printing/print_modes.hpp"

#include <string>
#include <string_view>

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

}  // namespace fv
