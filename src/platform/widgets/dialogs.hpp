#pragma once
// The modal prompts of the program, behind seams that tests answer: a test sets
// the answer (or a recorder) before the click that opens the prompt, and no
// window blocks the test.
#include "platform/core/printer_settings.hpp"

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace fv {

// A plain message box with an OK button, titled with the program's name.
void ShowMessage(QWidget* parent, const std::string& text);

// A question with Yes and No buttons, with a line of detail below it when
// one is given: true for Yes. When nobody may be there to answer (the session
// is ending), the answer is whenNobodyAnswers.
struct YesNoQuestion {
    std::string text;
    std::string detail;
    bool yesByDefault = true;  // the default button
    bool whenNobodyAnswers = false;
};
bool AskYesNo(QWidget* parent, const YesNoQuestion& question);

// The one-line input prompt: the typed text, or empty when cancelled.
std::string AskText(QWidget* parent, const std::string& caption, const std::string& prompt);

// The file prompt for a file to write: the chosen path, or empty when
// cancelled. suggested is the path the prompt starts with; filter names the
// kinds of file offered ("PDF files (*.pdf)").
std::string AskSaveFileName(QWidget* parent, const std::string& caption, const std::string& suggested,
                            const std::string& filter);

// The file prompt for a file to open: the chosen path, or empty when
// cancelled. folder is where the prompt starts; filter as above. The answers
// tests queue with SetNextFileAnswer serve both file prompts.
std::string AskOpenFileName(QWidget* parent, const std::string& caption, const std::string& folder,
                            const std::string& filter);

// The printer set-up dialog's settings: the printer (a queue of the printing
// system, "name" or "name/instance") and the settings its jobs go with.
struct PrinterSetup {
    std::string printerName;
    PrinterSettings settings;

    bool operator==(const PrinterSetup&) const = default;
};

// The printer set-up dialog: Qt's printer dialog, starting from `current`. It
// offers the installed printers, the copies, the sides and the page order
// and, through its properties, the paper, orientation, margins, pages per
// sheet, the job's options and the driver's; not the pages to print, which
// are a choice of one print and not of a printer's settings. Returns what the
// user confirmed, or nothing when cancelled.
std::optional<PrinterSetup> AskPrinterSetup(QWidget* parent, const PrinterSetup& current);
// From this call on, messages go to standard error instead of a box, and
// input prompts count as cancelled: the session is ending and nobody may be
// there to answer. Safe to call from a signal handler.
void SendMessagesToStandardError();
// How many messages went to standard error.
int MessagesSentToStandardError();

// Test seams. While a message recorder is set, messages go to it instead of a box.
void SetMessageRecorder(std::function<void(const std::string&)> recorder);
// Queues the answer of the next yes/no question; `asked` counts the questions
// answered from the queue, if given.
void SetNextYesNoAnswer(bool answer, int* asked = nullptr);
// Queues the answer of the next input prompt (an empty optional: cancelled).
void SetNextTextAnswer(std::optional<std::string> answer);
// How many Yes/No questions were asked, and the text of the last one.
int YesNoQuestionsAsked();
std::string LastYesNoQuestion();
// Queues the answer of the next file prompt (an empty optional: cancelled).
void SetNextFileAnswer(std::optional<std::string> answer);
// Queues the answer of the next printer set-up dialog (an empty optional:
// cancelled). The settings the dialog started from go to `shown`, if given.
void SetNextPrinterSetupAnswer(std::optional<PrinterSetup> answer, PrinterSetup* shown = nullptr);

}  // namespace fv
