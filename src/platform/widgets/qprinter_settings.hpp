#pragma once
// The printer settings on a QPrinter and back: what the printer set-up dialog
// starts from and confirms, and what the QPrinter of every driver job is
// given, so that Qt's own hand-over to the queue and the program's alike send
// them.
#include "platform/core/printer_settings.hpp"

#include <vector>

class QPrinter;

namespace fv {

// Gives the printer the settings: paper, orientation, margins, copies (each a
// whole copy), sides (where its queue offers them), page order and the
// queue's own options.
void ApplyPrinterSettings(QPrinter& printer, const PrinterSettings& settings);
// The settings the printer holds, as ApplyPrinterSettings takes them.
PrinterSettings ReadPrinterSettings(const QPrinter& printer);
// The queue's own options the printer holds for its queue (those of its
// settings, and the page order as the queue's filters take it).
std::vector<JobOption> QueueOptionsOf(const QPrinter& printer);

}  // namespace fv
