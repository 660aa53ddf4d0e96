#pragma once
// The splash window shown while the program starts. Once taking the day in
// has lasted about half a second, it shows the stage under way and a bar;
// start-up cannot be cancelled.
#include "platform/core/progress.hpp"
#include "platform/widgets/work_progress.hpp"

#include <QWidget>

namespace fv {

class TSplash : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit TSplash(QWidget* parent = nullptr);

    void Begin(const ProgressStage& stage) override;
    void Advance(std::uint64_t done) override;
    void Pause() override;

    // What the splash shows under the name; empty while nothing is shown.
    const QString& stageText() const { return shownText_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Turn();

    ProgressPacer pacer_;
    ProgressStage stage_;
    std::uint64_t done_ = 0;
    QString shownText_;
    double shownPart_ = -1;  // of the bar; -1: how far not known
};

}  // namespace fv
