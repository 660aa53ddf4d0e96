#pragma once
// Archives of the day: the checked reports of the report list saved under a
// short name in the "Archive" folder, and such an archive taken back as the
// day's text, cut into report files and listed again.
#include "intake/catalogue.hpp"
#include "platform/core/progress.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

struct RunState;

inline constexpr std::size_t kMaxArchiveNameLength = 12;

// A bare file name of at most 12 characters: no blank or control character,
// none of " * + , / : ; < = > ? \ |, and at most one full stop, not the first
// character and followed by at most three more. Such a name cannot leave the
// Archive folder ("." and ".." begin with a full stop; "/" and "\" are refused).
bool ValidArchiveName(std::string_view name);
// What keeps a name from being an archive name, as the user is told it ("it
// has more than one full stop."); empty for a valid name. The first rule it
// breaks, in the order above.
std::string ArchiveNameFault(std::string_view name);

// baseFolder + "Archive/" + name, matched without regard to case.
std::string ArchivePath(const std::string& baseFolder, const std::string& name);

// Writes every checked item's report file (baseFolder + its text), in list
// order, line by line into one file at path. Spacer rows and reports that are
// not there are skipped; with nothing to copy the file is empty. The file is
// replaced atomically: a failure or a cancel leaves any old file of that name
// as it was. Progress counts the checked reports written.
void WriteCheckedReports(const std::string& path, const std::string& baseFolder,
                         const std::vector<ReportRow>& items, Progress& progress = NoProgress());

// Saves the checked reports as the archive `name` (which must be valid). A
// missing Archive folder is made first.
void SaveArchive(const std::string& baseFolder, const std::string& name, const std::vector<ReportRow>& items,
                 Progress& progress = NoProgress());

// Takes the archive `name` back as the day: the archive becomes the day's text
// (replaced atomically), the old day's report files are deleted, the new text
// is cut into report files and listed with a re-limit of the E reports.
// Returns nothing, having changed nothing, when no such archive exists. A
// missing schedule list, or a failure or a cancel while the archive is
// copied, leaves the day's text and every report file as they were; once the
// copy has replaced the day's text, the old reports are removed and the new
// ones made and listed to the end.
std::optional<Catalogue> LoadArchive(RunState& state, const std::string& name, Progress& progress = NoProgress());

}  // namespace fv
