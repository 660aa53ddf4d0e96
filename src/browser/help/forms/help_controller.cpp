/*
 * Builds the help menu and answers its commands. The page commands end in showInViewer_, the
 * callback given by the window, while the shortcut and About commands act on their own. The menu
 * entries come from the table of report kinds, so a kind flagged there needs no code here.
 */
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

namespace fv {

HelpController::HelpController(RunState& state, Controls controls,
                               std::function<void(const std::string& name)> showInViewer, QWidget& window,
                               WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), controls_(controls), showInViewer_(std::move(showInViewer)),
      menu_(new QMenu("?", controls.menuBar))
{
    menu_->setObjectName("N1");
    // Runs just before the menu appears, however it was opened.
    Answer(menu_, &QMenu::aboutToShow, [this] { WTFClick(); });
    for (const ReportKind& kind : KindsInUse()) {
        if (!kind.inHelpMenu)
            continue;
        // The letter E would give the command name "EReport" and the caption "E-Report".
        const QChar letter(kind.letter);
        // The handler keeps a reference to the kind, so the table behind KindsInUse must outlive
        // this menu.
        menu_->addAction(Command(QString("%1Report").arg(letter), QString("%1-Report").arg(letter), DuringJobs::Open,
                                 [this, &kind] { WTFClickKind(kind); }));
    }
    menu_->addSeparator();
    menu_->addAction(Command("HelpForView", "&Help for the Report on View", DuringJobs::Open,
                             [this] { HelpForViewClick(); }, QKeySequence(Qt::Key_F1)));
    menu_->addAction(Command("ShortcutMenu", "Make &Desktop Shortcut", DuringJobs::Open, [this] { ListBox1MouseDown(); }));
    menu_->addSeparator();
    menu_->addAction(Command("AboutMenu", "&About Furlview", DuringJobs::Open, [this] { AboutMenuClick(); }));

    Answer(controls_.shortcutBox, &PressBox::mousePressed, [this] { ListBox1MouseDown(); });
}

void HelpController::WTFClick()
{
    showInViewer_(kHelpPageAt);
}

void HelpController::WTFClickKind(const ReportKind& kind)
{
    showInViewer_(kind.helpPage);
}

void HelpController::HelpForViewClick()
{
    if (const ReportKind* kind = KindOnView(state_)) {
        showInViewer_(kind->helpPage);
        return;
    }
    // No report on view (a help page, nothing yet): the help menu offers the pages.
    controls_.menuBar->setActiveAction(menu_->menuAction());
}

void HelpController::ListBox1MouseDown()
{
    // Shared by the menu command and a press on shortcutBox.
    MakeDesktopShortcut(state_.ProgramPath, kShortcutCaption);
}

void HelpController::AboutMenuClick()
{
    ShowAboutBox(&window(), AboutFactsOf(state_));
}

}  // namespace fv
