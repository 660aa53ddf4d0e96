#pragma once
// The PCL page composer: turns the combined print file into one PCL 5 stream,
// "Furlview.PCL" in the base folder, that the raw spooler sends to the printer
// unchanged. Every report page becomes a self-contained piece: a reset, the
// page set-up, its panels with every row at an absolute decipoint position,
// a form feed after each sheet, and a closing reset.
#include "platform/core/progress.hpp"
#include "printing/print_modes.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace fv {

// Composes baseFolder + fileName (found without regard to case) into
// baseFolder + "Furlview.PCL".
//   letter 'J': portrait, 12 cpi, 10 pt, x 540, 90 lines a panel (117 legal);
//   letter 'H': portrait, 16.67 cpi, 8.5 pt, x 1080, 120 lines (156 legal);
//   letter 'G': landscape, 16.67 cpi, 8.5 pt, two panels a sheet at x 180 and
//               4050 (720 and 5670 legal), 90 lines;
//   letter 'I': the reserved mode, printed exactly as 'J'.
// Any other letter writes nothing (no output file is made). legal asks for
// legal paper; duplex asks for long-edge duplex (portrait only). A missing
// input, a failing read or write throws FileError. Progress learns, after
// every report page, the bytes of the print file composed so far (the stage
// "Composing"); a cancel leaves the output file as far as it got.
void ComposePCL(const std::string& baseFolder, std::string_view fileName, char letter, bool legal, bool duplex,
                Progress& progress = NoProgress());
// The same in the layout a print mode carries.
void ComposePCL(const std::string& baseFolder, std::string_view fileName, const PclLayout& layout, bool legal,
                bool duplex, Progress& progress = NoProgress());

// The sheets ComposePCL puts out for baseFolder + fileName in a layout, on
// legal paper or not, counted without writing anything. Errors as ComposePCL.
std::uint64_t CountPclComposedSheets(const std::string& baseFolder, std::string_view fileName, const PclLayout& layout,
                                     bool legal);

}  // namespace fv
