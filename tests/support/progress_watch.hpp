#pragma once
// Watches the progress window while a long command runs, as a user looks at
// it: a timer that fires whenever the event loop runs keeps every text the
// window shows (each once, in order, with whether Cancel could be clicked)
// and clicks Cancel once a text is the one asked for. Header-only: for the
// test programs that make the real windows.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace fv {

class ProgressWatch {
public:
    struct Shown {
        std::string text;
        bool mayCancel;
    };

    explicit ProgressWatch(std::function<bool(const std::string&)> cancelWhen = {}) : cancelWhen_(std::move(cancelWhen))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

    // The progress window on screen, if any.
    static QWidget* Window()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "WorkProgress" && window->isVisible())
                return window;
        return nullptr;
    }

    std::vector<Shown> shown;
    bool clicked = false;
    int turns = 0;                      // how often the event loop ran meanwhile
    std::function<void()> eachTurn;     // runs at every turn

    // The texts shown, without the rest.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Shown& s : shown)
            texts.push_back(s.text);
        return texts;
    }

private:
    void Look()
    {
        ++turns;
        if (eachTurn)
            eachTurn();
        QWidget* window = Window();
        if (!window)
            return;
        const std::string text = window->findChild<QLabel*>("ProgressText")->text().toStdString();
        auto* cancel = window->findChild<QPushButton*>("ProgressCancel");
        if (shown.empty() || shown.back().text != text)
            shown.push_back({text, cancel->isEnabled()});
        if (!clicked && cancelWhen_ && cancelWhen_(text) && cancel->isEnabled()) {
            clicked = true;
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    }

    std::function<bool(const std::string&)> cancelWhen_;
    QTimer timer_;
};

// The count after `word` in a progress text ("Composing sheet 1,204 of 2,336"
// -> 1204 for "sheet"); -1 when there is none.
inline long CountAfter(const std::string& text, const std::string& word)
{
    const std::size_t at = text.find(word + " ");
    if (at == std::string::npos)
        return -1;
    long n = -1;
    for (std::size_t i = at + word.size() + 1; i < text.size(); ++i) {
        if (text[i] == ',')
            continue;
        if (text[i] < '0' || text[i] > '9')
            break;
        n = (n < 0 ? 0 : n * 10) + (text[i] - '0');
    }
    return n;
}

inline bool Begins(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// A progress text that shows the sheets at least half composed.
inline bool HalfTheSheets(const std::string& text)
{
    return Begins(text, "Composing sheet") && CountAfter(text, "sheet") * 2 >= CountAfter(text, "of");
}

}  // namespace fv
