#pragma once
// The archive commands of the Archive menu: Save asks for a name and saves
// the checked reports under it (a note says where they went); Load asks for
// a name and takes that archive back as the day. Both ask again on a name
// that is not valid, end on an empty answer, and run as one of the window's
// jobs, telling progress while they write (see SaveArchive and LoadArchive).
#include "intake/catalogue.hpp"
#include "platform/core/progress.hpp"
#include "platform/widgets/window_controller.hpp"
#include "state/report_row.hpp"

#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace fv {

struct RunState;

class ArchiveController : public WindowController {
    Q_OBJECT
public:
    // Saves the rows that `rows` gives; a loaded archive's listing goes to
    // showDay, which lists it in the window.
    ArchiveController(RunState& state, ListedRows rows, std::function<void(const Catalogue&)> showDay,
                      QWidget& window, WindowJobs& jobs);

    // "&Save" and "&Load", in that order.
    QList<QAction*> Commands() const { return {save_, load_}; }

private:
    void SaveButtonClick();
    void LoadButtonClick();

    void AskAndSave(const std::vector<ReportRow>& rows, Progress& progress);
    // The new day's report list, or nothing when no archive was loaded.
    std::optional<Catalogue> AskAndLoad(Progress& progress);

    RunState& state_;
    ListedRows rows_;
    std::function<void(const Catalogue&)> showDay_;
    QAction* save_;
    QAction* load_;
};

}  // namespace fv
