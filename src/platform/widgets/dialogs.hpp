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

// The file prompt for a file to write: the chosen path, or empty when
// cancelled. suggested is the path the prompt starts with; filter names the
// kinds of file offered ("PDF files (*.pdf)").
std::string AskSaveFileName(QWidget* parent, const std::string& caption, const std::string& suggested,
                            const std::string& filter);

// Test seams. While a message recorder is set, messages go to it instead of a box.
void SetMessageRecorder(std::function<void(const std::string&)> recorder);
// Queues the answer of the next input prompt (an empty optional: cancelled).
void SetNextTextAnswer(std::optional<std::string> answer);
// Queues the answer of the next file prompt (an empty optional: cancelled).
void SetNextFileAnswer(std::optional<std::string> answer);

}  // namespace fv
