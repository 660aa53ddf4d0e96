#include "platform/widgets/dialogs.hpp"

#include "platform/widgets/qt_text.hpp"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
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
std::deque<std::optional<std::string>>& FileAnswers()
{
    static std::deque<std::optional<std::string>> answers;
    return answers;
}
}  // namespace

void SetMessageRecorder(std::function<void(const std::string&)> recorder)
{
    Recorder() = std::move(recorder);
}

void SetNextTextAnswer(std::optional<std::string> answer)
{
    Answers().push_back(std::move(answer));
}

void SetNextFileAnswer(std::optional<std::string> answer)
{
    FileAnswers().push_back(std::move(answer));
}

void ShowMessage(QWidget* parent, const std::string& text)
{
    if (Recorder()) {
        Recorder()(text);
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
    bool ok = false;
    QString text = QInputDialog::getText(parent, QString::fromStdString(caption), QString::fromStdString(prompt),
                                         QLineEdit::Normal, QString(), &ok);
    return ok ? QStringToCp437(text) : std::string();
}

std::string AskSaveFileName(QWidget* parent, const std::string& caption, const std::string& suggested,
                            const std::string& filter)
{
    if (!FileAnswers().empty()) {
        std::optional<std::string> answer = FileAnswers().front();
        FileAnswers().pop_front();
        return answer.value_or(std::string());
    }
    const QString name = QFileDialog::getSaveFileName(parent, QString::fromStdString(caption),
                                                      QFile::decodeName(suggested.c_str()),
                                                      QString::fromStdString(filter));
    return name.isEmpty() ? std::string() : std::string(QFile::encodeName(name).constData());
}

}  // namespace fv
