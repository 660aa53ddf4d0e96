#pragma once
// The "Archive" menu: Save asks for a name and saves the checked reports
// under it (a note says where they went); Load asks for a name and takes that
// archive back as the day.
// Both ask again on a name that is not valid and end on an empty answer, and
// tell progress while they write (see SaveArchive and LoadArchive).
#include "intake/catalogue.hpp"
#include "platform/core/progress.hpp"
#include "state/report_row.hpp"

#include <optional>
#include <vector>

class QWidget;

namespace fv {

struct RunState;

void SaveArchiveCommand(QWidget* parent, const RunState& state, const std::vector<ReportRow>& rows,
                        Progress& progress = NoProgress());
// The new day's report list, or nothing when no archive was loaded.
std::optional<Catalogue> LoadArchiveCommand(QWidget* parent, RunState& state, Progress& progress = NoProgress());

}  // namespace fv
