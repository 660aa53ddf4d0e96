#pragma once
// The QPrinter of the driver print paths (driver modes, schedule, preview):
// the current printer's queue with the page settings confirmed in the printer
// set-up dialog. Qt sends the document to the queue as PDF, named "Furlview".
#include <memory>

class QPrinter;

namespace fv {
class PrinterList;
}

namespace fv {

// A printer on the current printer's queue (the current printer of `printers`). With no current printer, or a
// queue that Qt's printing support does not offer, the printer is not on that
// queue (PrintsOnCurrentPrinter is false); a caller may still point it at a
// file.
std::unique_ptr<QPrinter> MakeDriverPrinter(const PrinterList& printers);

// True when the printer sends its document to the current printer's queue
// (not to a file, and not to another queue).
bool PrintsOnCurrentPrinter(const QPrinter& printer, const PrinterList& printers);

// MakeDriverPrinter for a job that must reach the current printer: throws
// (with the printer's name) when there is none or its queue is not offered.
std::unique_ptr<QPrinter> OpenCurrentPrinter(const PrinterList& printers);

}  // namespace fv
