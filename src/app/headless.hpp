#pragma once
// The runs without a window, for a timer or a shell: --print, --pdf and
// --list take the day in as a start does, do on it what PRINT, Save as PDF
// or the report list of a window just opened would do, and close as the
// window does. Nothing is shown and nothing is asked; what went wrong is one
// line on standard error.
#include <cstdio>

namespace fv {

struct CommandLine;
class PrinterList;

// Why a run without a window is refused while the window (or another such
// run) holds the folder tree.
inline constexpr const char* kRunningMessage = "Furlview is running: close it first.";

// Runs a command line whose Headless() is true, in an application that
// exists (a QGuiApplication for --print and --pdf), printing on the current
// printer of `printers`. What was done goes to `out` (the list; where the
// sheets or the PDF file went), a failure to `err`. Returns the exit status:
// 0 when done (the job handed to the print scheduler, the PDF file written,
// the list written; with a wait limit, the scheduler reporting the job
// completed within it), 1 otherwise. A step that fails loses nothing: the
// report files go back into the day's text, and the options file stays as
// the last close left it.
int RunHeadless(const CommandLine& line, PrinterList& printers, std::FILE* out, std::FILE* err);

// The program entry of such a command line: the application made without a
// display, then RunHeadless on the print scheduler's printers.
int RunHeadlessProgram(const char* programName, const CommandLine& line);

}  // namespace fv
