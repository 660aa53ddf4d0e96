/*
 * Brings each way of opening a race-data file to ReadAndOpen, which reads the file in one job and
 * replaces the day in a second, so stopping before the replacement has run leaves the old day in
 * place. Two timers feed it: look_ compares file stamps to notice a new race-data file, and
 * waiting_ retries a file handed over while the program was busy. The enabled state of
 * openDayFile_ is the gate they share. Looking for arrivals begins only with the first call of
 * DayShown, which also notes the stamp that later looks are compared with.
 */
#include "browser/day/forms/day_file_controller.hpp"

#include "browser/archive/archive.hpp"
#include "browser/day/day_file.hpp"
#include "browser/day/forms/arrival_bar.hpp"
#include "platform/widgets/dialogs.hpp"
#include "platform/widgets/event_guard.hpp"
#include "platform/widgets/status_note.hpp"
#include "platform/widgets/text_view.hpp"
#include "product.hpp"
#include "state/folder_tree.hpp"
#include "state/run_state.hpp"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace fv {

namespace {

// Milliseconds between two looks at the race-data file. The constructor copies the value into its
// timer, so a change reaches only controllers built afterwards.
int g_lookIntervalMs = 1000;
// How often a file handed over looks again whether it may be opened.
constexpr int kWaitingRetryMs = 200;

QString Local(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

// The one local file a drag carries, or empty.
std::string DraggedFile(const QMimeData* data)
{
    // Two files dropped together, or a web address, give an empty path, which eventFilter takes as
    // a refusal. The size is tested before front() is called, which needs a non-empty list.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    return std::string(QFile::encodeName(data->urls().front().toLocalFile()).constData());
}

// Where the file prompt starts: the downloads folder, where a file fetched
// from the maker lands, else the home folder.
std::string StartFolder(const RunState& state)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The empty test has to come first: QDir takes an empty path as the current folder, which
    // would pass exists().
    if (!downloads.isEmpty() && QDir(downloads).exists())
        return std::string(QFile::encodeName(downloads).constData());
    return state.HomeFolder;
}

}  // namespace

void SetArrivalLookInterval(int ms)
{
    g_lookIntervalMs = ms;
}

QString NoDayPage(const RunState& state)
{
    QStringList page{QString::fromLatin1(kViewerRuler), QString(), "  No race day yet.", QString()};
    if (state.FirstStart) {
        page << "  Furlview has made its folder tree, where it keeps all its files:"
             << "      " + Local(state.BaseFolder) << "  (with the folders Data, Exec, Help and Archive)."
             << QString()
             << QString("  Your user ID, which Furlview writes into the reports, is %1: it is the first")
                    .arg(QString::fromStdString(state.UserID))
             << "  line of " + Local(state.Path(kUserIdFile)) + ","
             << "  where you put the ID your data service gave you." << QString();
    }
    page << "  The day's race-data file goes here, under this name:"
         << "      " + Local(state.Path(kRaceDataFile)) << QString()
         << "  Furlview decodes that file at every start: while it is there, each start"
         << "  makes the day's text and the report list afresh from it." << QString()
         << "  To open a race-data file from anywhere:"
         << "    - Archive > Open Day File...  (Ctrl+O)"
         << "    - drop the file on this window"
         << QString("    - start Furlview with its name:  %1 FILE").arg(QString::fromUtf8(kCommandName))
         << "  Furlview copies it to the place above and lists its reports.";
    return page.join('\n');
}

DayFileController::DayFileController(RunState& state, ReportView& viewer,
                                     std::function<void(const Catalogue&)> showDay, QWidget& window,
                                     WindowJobs& jobs)
    : WindowController(window, jobs), state_(state), viewer_(viewer), showDay_(std::move(showDay)),
      openDayFile_(Command("FileMenuOpenDay", "&Open Day File...", DuringJobs::Wait, [this] { OpenDayFileClick(); },
                           QKeySequence(Qt::CTRL | Qt::Key_O))),
      bar_(new ArrivalBar(viewer)), look_(new QTimer(this)), waiting_(new QTimer(this))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);

    Answer(bar_, &ArrivalBar::openRequested, [this] { OpenArrival(); });
    // "Not now" leaves judged_ alone, so the same file is not offered again until its stamp
    // changes.
    connect(bar_, &ArrivalBar::notNowRequested, bar_, &ArrivalBar::Withdraw);
    connect(openDayFile_, &QAction::enabledChanged, bar_, &ArrivalBar::SetOpenAllowed);

    look_->setInterval(g_lookIntervalMs);
    connect(look_, &QTimer::timeout, this, [this] { LookForArrival(); });
    // Neither timer runs yet: DayShown starts look_, and OpenWaiting starts waiting_ when a file
    // has to wait.
    waiting_->setInterval(kWaitingRetryMs);
    connect(waiting_, &QTimer::timeout, this, [this] { OpenWaiting(); });
}

DayFileController::~DayFileController() = default;

bool DayFileController::MayOpenNow() const
{
    // A modal dialog holds a file back too, or its question could come up on top of one still
    // unanswered.
    return openDayFile_->isEnabled() && !QApplication::activeModalWidget();
}

void DayFileController::OpenDayFileClick()
{
    const std::string path = AskOpenFileName(&window(), "Open Day File", StartFolder(state_),
                                             "Race-data files (*.DAT *.dat);;All files (*)");
    if (!path.empty())
        Open(path);
}

void DayFileController::Open(const std::string& path)
{
    ReadAndOpen(path, true);
}

void DayFileController::ReadAndOpen(const std::string& path, bool ask)
{
    // Tested here as well because a dropped file is opened only after its drop event has ended,
    // and the command may have been disabled by then. Such a request is let go without a message;
    // only OpenWaiting keeps a file for later.
    if (!openDayFile_->isEnabled())
        return;
    // Read and checked as a job of its own: a large file shows its progress
    // and may be cancelled before anything is asked or changed.
    std::optional<DayFile> file;
    RunJob([&](Progress& progress) { file = ReadDayFile(path, state_.UserID, progress); });
    if (!file)
        return;  // cancelled: nothing was changed
    // Asked between the two jobs, when the new file is known to be readable and the question can
    // draw on its content. An answer of no leaves the day untouched.
    if (ask && DayOnView(state_) &&
        !AskYesNo(&window(), {ReplaceDayQuestion(state_, *file),
                              "The day on view is kept in the Archive folder under its race date: Archive > Load "
                              "brings it back."}))
        return;
    OpenedDay opened;
    // Set only after OpenDay has returned, so a blank OpenedDay from a cancelled job never reaches
    // showDay_.
    bool done = false;
    RunJob([&](Progress& progress) {
        opened = OpenDay(state_, *file, progress);
        done = true;
    });
    if (!done)
        return;  // cancelled: the old day stands as it was
    bar_->Withdraw();
    showDay_(opened.listing);
    // Where the day that was on view went: one Load away.
    if (!opened.kept.name.empty())
        ShowStatusNote(&window(), QString("Kept the day that was on view as %1")
                                     .arg(Local(ArchivePath(state_.BaseFolder, opened.kept.name))));
}

void DayFileController::OpenFromOutside(const std::string& path, bool bringToFront)
{
    if (bringToFront) {
        window().show();
        // Clears just the minimized bit, so a window that was maximized before comes back
        // maximized.
        window().setWindowState(window().windowState() & ~Qt::WindowMinimized);
        window().raise();
        window().activateWindow();
    }
    // One path is held at a time: a second file handed over before the first was opened takes its
    // place.
    waitingPath_ = path;
    OpenWaiting();
}

void DayFileController::OpenWaiting()
{
    if (waitingPath_.empty()) {
        waiting_->stop();
        return;
    }
    if (!MayOpenNow()) {
        waiting_->start();
        return;
    }
    waiting_->stop();
    // Emptied before Open runs: a dialog inside Open lets events through, and another OpenWaiting
    // would find the same path again. A file that fails to open is not retried either.
    const std::string path = std::exchange(waitingPath_, std::string());
    Guarded(&window(), [&] { Open(path); });
}

void DayFileController::DayShown()
{
    known_ = StampOf(state_.Path(kRaceDataFile));
    // With both stamps equal, the next look finds neither a change nor a new file unless something
    // is written after this point.
    lastSeen_ = known_;
    if (!DayOnView(state_)) {
        state_.CurrentViewFile.clear();
        viewer_.setPlainText(NoDayPage(state_));
    }
    look_->start();
}

// A new file needs two looks. At the default 1000 ms, a file written between looks 1 and 2 has a
// new stamp at look 2, which is only noted; if look 3 finds the same stamp, the file is read and
// offered. A file still growing at look 3 waits for a later one.
void DayFileController::LookForArrival()
{
    const std::string path = state_.Path(kRaceDataFile);
    const FileStamp now = StampOf(path);
    // An offer stands only while the file it offers does.
    if (bar_->Offered() && now != judged_)
        bar_->Withdraw();
    const bool changing = now != lastSeen_;
    lastSeen_ = now;
    // Judged once it has stood unchanged from one look to the next.
    if (!now.exists || changing || now == known_ || now == judged_)
        return;
    // Noted before the read, so a file that throws is read once for each state it settles in and
    // not again at every look.
    judged_ = now;
    try {
        const DayFile file = ReadDayFile(path, state_.UserID);
        // enabledChanged tells the bar of changes only, so the present state is passed on before
        // the bar shows.
        bar_->SetOpenAllowed(openDayFile_->isEnabled());
        bar_->Offer(file.raceDate);
    } catch (const std::exception&) {
        // Not complete yet, or no race day: looked at again once it changes.
    }
}

// Reads the file afresh instead of keeping the one LookForArrival judged, so the day opened is
// what the file holds when the button is pressed.
void DayFileController::OpenArrival()
{
    // "Open it" answers the question already.
    ReadAndOpen(state_.Path(kRaceDataFile), false);
}

bool DayFileController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (openDayFile_->isEnabled() && !DraggedFile(drag->mimeData()).empty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Copied out now, because the mime data belongs to the drag and cannot be relied on once
        // this event has ended.
        const std::string path = DraggedFile(drop->mimeData());
        if (path.empty() || !openDayFile_->isEnabled()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Opened once the drop is over: the question must not hold the
        // program the file came from.
        QTimer::singleShot(0, this, [this, path] { Guarded(&window(), [&] { Open(path); }); });
        return true;
    }
    default:
        return false;
    }
}

}  // namespace fv
