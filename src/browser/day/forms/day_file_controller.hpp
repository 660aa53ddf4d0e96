#pragma once
// The ways a race-data file becomes the day while the program runs: "Open
// Day File..." in the Archive menu, a file dropped on the main window, a file
// named on the command line or handed over by a second start, and a new
// "Data/Furlview.DAT" that another program wrote, offered in the bar above
// the viewer once it is complete. All of them run one thing: the file read
// and checked, the question when a day is on view, then the day replaced
// (browser/day/day_file.hpp). Without a day the viewer shows what to do.
//
// While the "Open Day File..." command is disabled (a job runs), no day is
// opened: a drop is refused, a file handed over waits until the command is
// enabled again, and the bar's "Open it" is greyed. Work that must not be
// disturbed by a new day disables that command and nothing else.
#include "intake/catalogue.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/window_controller.hpp"

#include <QString>

#include <functional>
#include <string>

class QAction;
class QTimer;

namespace fv {

struct RunState;
class ArrivalBar;
class ReportView;

// The page the viewer shows while there is no day: where the day file goes
// (its full path), that it is decoded at every start, and the ways to open
// one; after the first start it also says that the folder tree was made.
QString NoDayPage(const RunState& state);

// How often the race-data file is looked at for a new day (test seam).
void SetArrivalLookInterval(int ms);

class DayFileController : public WindowController {
    Q_OBJECT
public:
    // showDay lists a new day in the window and shows its race date. The
    // open runs as one of the window's jobs (with progress and Cancel, the
    // commands that would disturb it disabled meanwhile).
    DayFileController(RunState& state, ReportView& viewer, std::function<void(const Catalogue&)> showDay,
                      QWidget& window, WindowJobs& jobs);
    ~DayFileController() override;

    // "&Open Day File..." (Ctrl+O), for the Archive menu.
    QAction* OpenDayFileCommand() const { return openDayFile_; }

    // Opens a race-data file as the day; asks first when a day is on view.
    void Open(const std::string& path);
    // A file named from outside the window (the command line, a second
    // start): opened once nothing else is being asked or done, the window
    // brought to the front first when asked.
    void OpenFromOutside(const std::string& path, bool bringToFront);
    // Such a file is waiting to be opened.
    bool FromOutsideWaiting() const { return !waitingPath_.empty(); }
    // A day was shown (start-up, an archive load): the race-data file as it
    // stands is the one taken in, and without a day the viewer shows the page.
    void DayShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Open Day File...": asks for a file, then opens it.
    void OpenDayFileClick();
    bool MayOpenNow() const;
    void OpenWaiting();
    void LookForArrival();
    void OpenArrival();
    void ReadAndOpen(const std::string& path, bool ask);

    RunState& state_;
    ReportView& viewer_;
    std::function<void(const Catalogue&)> showDay_;
    QAction* openDayFile_;
    ArrivalBar* bar_;
    QTimer* look_;
    QTimer* waiting_;
    std::string waitingPath_;
    // The race-data file as the day took it in; as it was last looked at;
    // and the last state that was judged (offered, or found not to be a
    // complete day): none of these is offered again.
    FileStamp known_, lastSeen_, judged_;
};

}  // namespace fv
