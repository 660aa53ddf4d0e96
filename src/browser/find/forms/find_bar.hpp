#pragma once
// The find bar below the viewer: the text to find, the steps to the next and
// the previous hit, the count of hits in the report on view, and the hits of
// every listed report grouped by report. The bar shows and asks; the main
// window does the finding. It tells the main window when typing has paused,
// so that typing never waits for a search. The list of hits is a widget of
// the bar's parent, placed where the finder gives it room.
#include "browser/find/report_search.hpp"

#include <QWidget>

#include <string>

class QLabel;
class QRect;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace fv {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    // The height the bar's row takes.
    int BarHeight() const;
    // The height the list of the hits of every report takes, and where it
    // lies in the bar's parent.
    static int ReportHitsHeight();
    void PlaceReportHits(const QRect& area);

    // The text to find as code page 437 bytes; false when it holds a
    // character the page has no byte for (such a text can have no hit).
    bool Needle(std::string& bytes) const;
    void FocusText();

    // "3 of 17"; "No hits" when there is a text and no hit; blank without a text.
    void ShowCount(int current, int count);
    void ShowNote(const QString& note);

    // Lists the hits of every report (and shows the list).
    void ShowReportHits(DayHits hits);
    void HideReportHits();
    bool ReportHitsShown() const;
    const DayHits& reportHits() const { return reportHits_; }

    // Typing that has not yet paused (its search is still to run).
    bool TypingPending() const;
    void CancelTypingPause();
    // The viewer's text changed: its hits are looked for once it settles.
    void RestartViewPause();
    void CancelViewPause();

signals:
    void typingPaused();
    void viewSettled();
    void nextRequested();
    void previousRequested();
    void findAllRequested();
    void closeRequested();
    // A listed hit was activated: report `report`, its line `line` of reportHits().
    void hitActivated(int report, int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The text's clear button is made when the bar first shows: it looks up
    // an icon theme and loads the image readers, which a start need not wait
    // for while the bar is hidden.
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* FindText;
    QToolButton* FindPrevious;
    QToolButton* FindNext;
    QLabel* FindCount;
    QLabel* FindNote;
    QLabel* FindSummary;
    QPushButton* FindAll;
    QToolButton* FindClose;
    QTreeWidget* FindResults;
    QTimer* typingPause_;
    QTimer* viewPause_;
    DayHits reportHits_;
};

}  // namespace fv
