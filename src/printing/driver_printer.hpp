#pragma once
// The QPrinter of the driver print paths (driver modes, schedule, preview):
// the current printer's queue with the page settings confirmed in the printer
// set-up dialog.
#include <memory>

class QPrinter;

namespace fv {

std::unique_ptr<QPrinter> MakeDriverPrinter();

}  // namespace fv
