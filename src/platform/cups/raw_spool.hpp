#pragma once
// Raw printing: a file that already holds the printer's own language (the PCL
// stream) goes to the current printer byte for byte, as one job named
// "Furlview" whose document format is raw, so that no filter touches it.
#include "platform/core/progress.hpp"

#include <string>
#include <vector>

namespace fv {

class PrinterList;

// Sends the file at path to the current printer of `printers` as one raw job.
// The printer side fails silently: no current printer, a printer that cannot
// be found or reached, a job or document the scheduler refuses, a transfer
// that breaks off - the call just ends, and a job already made is cancelled.
// A file that cannot be opened or read throws FileError, after its job has
// been cancelled, so nothing half sent is printed. Progress learns the bytes
// sent, piece by piece ("Sending to <printer>"); a cancel there cancels the
// job on the scheduler before its document is complete, so nothing of it is
// printed, and goes on as WorkCancelled.
void SpoolRawFile(const std::string& path, const PrinterList& printers, Progress& progress = NoProgress());

// A job option as the printing system names it ("media", "sides", ...).
struct JobOption {
    std::string name;
    std::string value;
};

// Sends the document that a printer driver's print path made (a PDF file for
// the queue) to the current printer's queue the same way: one job named
// "Furlview", its type found by the scheduler, with exactly the options given
// (the instance's saved options are not added). Failures and progress as
// SpoolRawFile.
void SpoolDriverDocument(const std::string& path, const PrinterList& printers, const std::vector<JobOption>& options,
                         Progress& progress = NoProgress());

}  // namespace fv
