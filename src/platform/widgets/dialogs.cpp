/*
 * Asks the user and reports to the user through modal Qt windows, each with two ways round the
 * window. A prompt first takes an answer queued for its kind (a message goes to the recorder if
 * one is set); failing that, once SendMessagesToStandardError has been called, it answers as
 * cancelled or with the question's own fallback, and messages are printed; otherwise a window
 * opens. The queues, the recorder and the counters are shared by the whole process, and just the
 * two standard-error values are atomic.
 */
#include "platform/widgets/dialogs.hpp"

#include "platform/widgets/qprinter_settings.hpp"
#include "platform/widgets/qt_text.hpp"

#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <atomic>
#include <cstdio>
#include <deque>

namespace fv {

namespace {
std::function<void(const std::string&)>& Recorder()
{
    static std::function<void(const std::string&)> recorder;
    return recorder;
}
// The answers a test queued for one kind of prompt, taken in order.
template <class Answer>
class AnswerQueue {
public:
    void Push(Answer answer) { answers_.push_back(std::move(answer)); }
    // The next queued answer, or nothing when none is queued.
    std::optional<Answer> Take()
    {
        if (answers_.empty())
            return std::nullopt;
        Answer next = std::move(answers_.front());
        answers_.pop_front();
        return next;
    }

private:
    std::deque<Answer> answers_;
};

// The outer optional of Take tells whether an answer was queued, the inner one whether that answer
// was a text or a cancel.
AnswerQueue<std::optional<std::string>>& TextAnswers()
{
    static AnswerQueue<std::optional<std::string>> answers;
    return answers;
}
AnswerQueue<std::optional<std::string>>& FileAnswers()
{
    static AnswerQueue<std::optional<std::string>> answers;
    return answers;
}
// The asked pointer is kept until the question comes, so the caller's int must live that long.
struct YesNoAnswer {
    bool answer = false;
    int* asked = nullptr;
};
AnswerQueue<YesNoAnswer>& YesNoAnswers()
{
    static AnswerQueue<YesNoAnswer> answers;
    return answers;
}
struct SetupAnswer {
    std::optional<PrinterSetup> answer;
    PrinterSetup* shown = nullptr;
};
AnswerQueue<SetupAnswer>& SetupAnswers()
{
    static AnswerQueue<SetupAnswer> answers;
    return answers;
}
int g_yesNoAsked = 0;
std::string g_lastYesNo;
std::atomic<bool> g_toStandardError{false};
std::atomic<int> g_sentToStandardError{0};
// A signal handler may store to an atomic if it is lock-free; a lock could be held by the very
// thread the signal interrupts.
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void SendMessagesToStandardError()
{
    // There is no way back: the flag is never cleared.
    g_toStandardError.store(true);
}

int MessagesSentToStandardError()
{
    return g_sentToStandardError.load();
}

void SetMessageRecorder(std::function<void(const std::string&)> recorder)
{
    Recorder() = std::move(recorder);
}

void SetNextYesNoAnswer(bool answer, int* asked)
{
    YesNoAnswers().Push({answer, asked});
}

void SetNextTextAnswer(std::optional<std::string> answer)
{
    TextAnswers().Push(std::move(answer));
}

int YesNoQuestionsAsked()
{
    return g_yesNoAsked;
}

std::string LastYesNoQuestion()
{
    return g_lastYesNo;
}

void SetNextFileAnswer(std::optional<std::string> answer)
{
    FileAnswers().Push(std::move(answer));
}

void SetNextPrinterSetupAnswer(std::optional<PrinterSetup> answer, PrinterSetup* shown)
{
    SetupAnswers().Push({std::move(answer), shown});
}

void ShowMessage(QWidget* parent, const std::string& text)
{
    // The recorder comes before the standard-error check, so a test still gets messages after the
    // switch, and those are not counted by MessagesSentToStandardError.
    if (Recorder()) {
        Recorder()(text);
        return;
    }
    if (g_toStandardError.load()) {
        std::fprintf(stderr, "furlview: %s\n", text.c_str());
        std::fflush(stderr);
        ++g_sentToStandardError;
        return;
    }
    QMessageBox box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    // Message text is in the system's 8-bit encoding, unlike captions and prompts, which are read
    // as UTF-8.
    box.setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool AskYesNo(QWidget* parent, const YesNoQuestion& question)
{
    // Counted and kept before an answer is looked for, so questions answered from the queue or by
    // whenNobodyAnswers are included.
    ++g_yesNoAsked;
    g_lastYesNo = question.text;
    if (auto next = YesNoAnswers().Take()) {
        if (next->asked)
            ++*next->asked;
        return next->answer;
    }
    if (g_toStandardError.load())
        return question.whenNobodyAnswers;
    QMessageBox box(parent);
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Question);
    box.setText(QString::fromLocal8Bit(question.text.data(), static_cast<qsizetype>(question.text.size())));
    if (!question.detail.empty())
        box.setInformativeText(
            QString::fromLocal8Bit(question.detail.data(), static_cast<qsizetype>(question.detail.size())));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(question.yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    // Anything but Yes is a no, closing the box with Escape included.
    return box.exec() == QMessageBox::Yes;
}

std::string AskText(QWidget* parent, const std::string& caption, const std::string& prompt)
{
    if (auto answer = TextAnswers().Take())
        return answer->value_or(std::string());
    if (g_toStandardError.load())
        return std::string();
    bool ok = false;
    QString text = QInputDialog::getText(parent, QString::fromStdString(caption), QString::fromStdString(prompt),
                                         QLineEdit::Normal, QString(), &ok);
    // A cancel and an empty line confirmed with OK look the same to the caller.
    return ok ? QStringToCp437(text) : std::string();
}

namespace {

// The file prompts: a queued answer, or Qt's file dialog of that kind.
using FileDialog = QString (*)(QWidget*, const QString&, const QString&, const QString&, QString*,
                               QFileDialog::Options);

std::string AskFileName(FileDialog dialog, QWidget* parent, const std::string& caption, const std::string& start,
                        const std::string& filter)
{
    if (auto answer = FileAnswers().Take())
        return answer->value_or(std::string());
    if (g_toStandardError.load())
        return std::string();
    // Paths are bytes in the file system's encoding, so they go through decodeName and encodeName
    // and not through the UTF-8 conversion the captions use.
    const QString name = dialog(parent, QString::fromStdString(caption), QFile::decodeName(start.c_str()),
                                QString::fromStdString(filter), nullptr, QFileDialog::Options());
    return name.isEmpty() ? std::string() : std::string(QFile::encodeName(name).constData());
}

// Qt's printer dialog as the printer set-up. The pages to print (a range,
// odd or even ones) are a choice of one print: every job on the printer would
// keep them, so they are not offered. Qt shows them again each time the
// dialog shows.
class SetUpDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;
    void setVisible(bool visible) override
    {
        // The base class goes first because it is what shows these choices again; hiding them
        // before it would have no effect.
        QPrintDialog::setVisible(visible);
        if (!visible)
            return;
        // Object names inside Qt's own dialog: one that isn't found is skipped and its choice
        // stays visible.
        for (const char* name : {"gbPrintRange", "pageSetCombo", "pageSetLabel"})
            if (auto* choice = findChild<QWidget*>(QString::fromLatin1(name)))
                choice->hide();
    }
};

}  // namespace

std::string AskSaveFileName(QWidget* parent, const std::string& caption, const std::string& suggested,
                            const std::string& filter)
{
    return AskFileName(&QFileDialog::getSaveFileName, parent, caption, suggested, filter);
}

std::string AskOpenFileName(QWidget* parent, const std::string& caption, const std::string& folder,
                            const std::string& filter)
{
    return AskFileName(&QFileDialog::getOpenFileName, parent, caption, folder, filter);
}

std::optional<PrinterSetup> AskPrinterSetup(QWidget* parent, const PrinterSetup& current)
{
    if (auto next = SetupAnswers().Take()) {
        // Copied out even when the queued answer is a cancel, so a test can check what the dialog
        // would have started from.
        if (next->shown)
            *next->shown = current;
        return next->answer;
    }
    if (g_toStandardError.load())
        return std::nullopt;

    // Declared before the dialog, which works on it by pointer and writes the user's choices into
    // it; it must outlive the dialog.
    QPrinter printer(QPrinter::HighResolution);
    // An empty name leaves QPrinter on its default printer.
    if (!current.printerName.empty())
        printer.setPrinterName(QString::fromStdString(current.printerName));
    ApplyPrinterSettings(printer, current.settings);

    // A set-up, not a print: no output file, no page range, and "OK" to confirm.
    SetUpDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // setOptions replaces the whole set, so each option not named here is switched off.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return PrinterSetup{printer.printerName().toStdString(), ReadPrinterSettings(printer)};
}

}  // namespace fv
