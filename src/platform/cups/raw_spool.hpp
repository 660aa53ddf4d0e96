#pragma once
// Raw printing: a file that already holds the printer's own language (the PCL
// stream) goes to the current printer byte for byte, as one job named
// "Furlview" whose document format is raw, so that no filter touches it.
#include <string>

namespace fv {

class PrinterList;

// Sends the file at path to the current printer of `printers` as one raw job.
// The printer side fails silently: no current printer, a printer that cannot
// be found or reached, a job or document the scheduler refuses, a transfer
// that breaks off - the call just ends, and a job already made is cancelled.
// A file that cannot be opened or read throws FileError, after its job has
// been cancelled, so nothing half sent is printed. Returns whether the
// scheduler took the whole document.
bool SpoolRawFile(const std::string& path, const PrinterList& printers);

}  // namespace fv
