#pragma once
// Raw printing: a file that already holds the printer's own language (the PCL
// stream) goes to the current printer byte for byte, as one job named
// "Furlview" whose document format is raw, so that no filter touches it.
#include <string>

namespace fv {

class PrinterList;

// Sends the file at path to the current printer of `printers` as one raw job.
// A job the scheduler does not take in full is cancelled and throws
// std::runtime_error naming the printer and the scheduler's reason ("Cannot
// print on NAME: ..."): no current printer, a printer that cannot be found or
// reached, a job or document the scheduler refuses, a transfer that breaks off
// or a scheduler that stops answering (every wait is time-limited). An empty
// file, which has nothing to print, is not an error. A file that cannot be
// opened or read throws FileError, after its job has been cancelled, so
// nothing half sent is printed.
void SpoolRawFile(const std::string& path, const PrinterList& printers);

}  // namespace fv
