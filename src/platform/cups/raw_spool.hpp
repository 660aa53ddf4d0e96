#pragma once
// Raw printing: a file that already holds the printer's own language (the PCL
// stream) goes to the current printer byte for byte, as one job named
// "Furlview" whose document format is raw, so that no filter touches it:
// through the print scheduler (CUPS) here, through the Windows spooler (a
// document of data type "RAW") there.
#include "platform/core/print_job_state.hpp"
#include "platform/core/printer_settings.hpp"
#include "platform/core/progress.hpp"

#include <string>
#include <vector>

namespace fv {

class PrinterList;

// Sends the file at path to the current printer of `printers` as one raw job,
// with those of the printer's settings that a raw job can have (RawJobOptions).
// A job the scheduler does not take in full is cancelled and throws
// std::runtime_error naming the printer and the scheduler's reason ("Cannot
// print on NAME: ..."): no current printer, a printer that cannot be found or
// reached, a job or document the scheduler refuses, a transfer that breaks off
// or a scheduler that stops answering (every wait is time-limited). An empty
// file, which has nothing to print, is not an error. A file that cannot be
// opened or read throws FileError, after its job has been cancelled, so
// nothing half sent is printed. Progress learns the bytes sent, piece by
// piece ("Sending to <printer>"); a cancel there takes the job back on the
// scheduler before its document is complete, so nothing of it is printed,
// and goes on as WorkCancelled. Returns the job the scheduler took, to be
// followed there (no job, id 0, for the empty file).
SpooledJob SpoolRawFile(const std::string& path, const PrinterList& printers, Progress& progress = NoProgress());

// The current printer's name, for the job about to go to it; where there is
// none, std::runtime_error with the list's NoPrinterMessage.
std::string CurrentPrintDevice(const PrinterList& printers);

// The options a raw job goes with from the printer's settings: the copies
// (the scheduler sends the stream once for each), and the queue's options that
// the scheduler itself carries out on any job (when it is held, its priority,
// its billing). The others shape a document the queue's filters make, and no
// filter touches a raw job: its paper and sides are in the PCL stream.
std::vector<JobOption> RawJobOptions(const PrinterSettings& settings);

// Sends the document that the printer driver's print path made (a PDF file
// for the queue) to the current printer's queue the same way: one job named
// "Furlview", its type found by the scheduler, with exactly the options given
// (an instance's saved options are not added). Failures, progress and the
// job returned as SpoolRawFile.
SpooledJob SpoolDriverDocument(const std::string& path, const PrinterList& printers,
                               const std::vector<JobOption>& options, Progress& progress = NoProgress());

}  // namespace fv
