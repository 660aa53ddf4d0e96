#include "browser/help/forms/help_controller.hpp"

#include "browser/help/forms/about_box.hpp"
#include "browser/help/help_pages.hpp"
#include "platform/core/launcher.hpp"
#include "platform/widgets/click_targets.hpp"
#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"
#include "state/run_state.hpp"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>

namespace fv {

HelpController::HelpController(RunState& state, Controls controls,
                               std::function<void(const std::string& name)> showInViewer, QWidget& window,
                               WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), controls_(controls), showInViewer_(std::move(showInViewer)),
      menu_(new QMenu("?", controls.menuBar))
{
    menu_->setObjectName("N1");
    Answer(menu_, &QMenu::aboutToShow, [this] { WTFClick(); });
    for (const ReportKind& kind : KindsInUse()) {
        if (!kind.inHelpMenu)
            continue;
        const QChar letter(kind.letter);
        menu_->addAction(Command(QString("%1Report").arg(letter), QString("%1-Report").arg(letter), DuringJobs::Open,
                                 [this, &kind] { WTFClickKind(kind); }));
    }
    menu_->addSeparator();
    menu_->addAction(Command("HelpForView", "&Help for the Report on View", DuringJobs::Open,
                             [this] { HelpForViewClick(); }, QKeySequence(Qt::Key_F1)));
    menu_->addAction(Command("BackToReport", "&Back to the Report", DuringJobs::Open, [this] { BackClick(); },
                             QKeySequence(Qt::ALT | Qt::Key_Left)));
    if (controls_.viewer) {
        auto* back = new QShortcut(QKeySequence(Qt::Key_Backspace), controls_.viewer, nullptr, nullptr,
                                   Qt::WidgetShortcut);
        Answer(back, &QShortcut::activated, [this] { BackClick(); });
    }
    menu_->addAction(Command("ShortcutMenu", "Make &Desktop Shortcut", DuringJobs::Open, [this] { ListBox1MouseDown(); }));
    menu_->addSeparator();
    menu_->addAction(Command("AboutMenu", "&About Furlview", DuringJobs::Open, [this] { AboutMenuClick(); }));

    Answer(controls_.shortcutBox, &PressBox::mousePressed, [this] { ListBox1MouseDown(); });
}

void HelpController::ShowHelpPage(const std::string& page)
{
    const std::string before = state_.CurrentViewFile;
    const int line = controls_.viewer ? controls_.viewer->verticalScrollBar()->value() : 0;
    showInViewer_(page);
    if (state_.CurrentViewFile == before)
        return;  // not there: nothing changed
    // From one help page to another, going back still goes to the report.
    if (before != helpOnView_ && before.rfind(state_.BaseFolder, 0) == 0) {
        backTo_ = before.substr(state_.BaseFolder.size());
        backToLine_ = line;
    }
    helpOnView_ = state_.CurrentViewFile;
}

void HelpController::BackClick()
{
    if (backTo_.empty() || state_.CurrentViewFile != helpOnView_)
        return;  // no help page of the menu on view
    showInViewer_(backTo_);
    if (controls_.viewer && state_.CurrentViewFile == state_.Path(backTo_))
        controls_.viewer->verticalScrollBar()->setValue(backToLine_);
    backTo_.clear();
    helpOnView_.clear();
}

void HelpController::WTFClick()
{
    ShowHelpPage(kHelpPageAt);
}

void HelpController::WTFClickKind(const ReportKind& kind)
{
    ShowHelpPage(kind.helpPage);
}

void HelpController::HelpForViewClick()
{
    if (const ReportKind* kind = KindOnView(state_)) {
        ShowHelpPage(kind->helpPage);
        return;
    }
    // No report on view (a help page, nothing yet): the help menu offers the pages.
    controls_.menuBar->setActiveAction(menu_->menuAction());
}

void HelpController::ListBox1MouseDown()
{
    MakeDesktopShortcut(state_.ProgramPath, kShortcutCaption);
}

void HelpController::AboutMenuClick()
{
    ShowAboutBox(&window(), AboutFactsOf(state_));
}

}  // namespace fv
