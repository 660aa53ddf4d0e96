#include "platform/widgets/dialogs.hpp"

#include "platform/widgets/qt_text.hpp"

#include <QInputDialog>
#include <QMessageBox>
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
std::deque<std::optional<std::string>>& Answers()
{
    static std::deque<std::optional<std::string>> answers;
    return answers;
}
std::atomic<bool> g_toStandardError{false};
std::atomic<int> g_sentToStandardError{0};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void SendMessagesToStandardError()
{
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

void SetNextTextAnswer(std::optional<std::string> answer)
{
    Answers().push_back(std::move(answer));
}

void ShowMessage(QWidget* parent, const std::string& text)
{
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
    box.setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

std::string AskText(QWidget* parent, const std::string& caption, const std::string& prompt)
{
    if (!Answers().empty()) {
        std::optional<std::string> answer = Answers().front();
        Answers().pop_front();
        return answer.value_or(std::string());
    }
    if (g_toStandardError.load())
        return std::string();
    bool ok = false;
    QString text = QInputDialog::getText(parent, QString::fromStdString(caption), QString::fromStdString(prompt),
                                         QLineEdit::Normal, QString(), &ok);
    return ok ? QStringToCp437(text) : std::string();
}

}  // namespace fv
