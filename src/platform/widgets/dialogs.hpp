#pragma once
// The modal prompts of the program, behind seams that tests answer: a test sets
// the answer (or a recorder) before the click that opens the prompt, and no
// window blocks the test.
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace fv {

// A plain message box with an OK button.
void ShowMessage(QWidget* parent, const std::string& text);

// The one-line input prompt: the typed text, or empty when cancelled.
std::string AskText(QWidget* parent, const std::string& caption, const std::string& prompt);

// From this call on, messages go to standard error instead of a box, and
// input prompts count as cancelled: the session is ending and nobody may be
// there to answer. Safe to call from a signal handler.
void SendMessagesToStandardError();
// How many messages went to standard error.
int MessagesSentToStandardError();

// Test seams. While a message recorder is set, messages go to it instead of a box.
void SetMessageRecorder(std::function<void(const std::string&)> recorder);
// Queues the answer of the next input prompt (an empty optional: cancelled).
void SetNextTextAnswer(std::optional<std::string> answer);

}  // namespace fv
