#pragma once
// Every file and folder of the program's folder tree, named once. Names are
// relative to BaseFolder (<profile>/QuillmarshData/Furlview/) and are matched
// there without regard to case.
#include <array>
#include <string_view>

namespace fv {

// The folders under BaseFolder.
inline constexpr std::string_view kDataFolder = "Data";
inline constexpr std::string_view kExecFolder = "Exec";
inline constexpr std::string_view kHelpFolder = "Help";
inline constexpr std::string_view kArchiveFolder = "Archive";

// The day: the maker's race-data file, the day's text decoded from it and the
// simulcast schedule list.
inline constexpr const char* kRaceDataFile = "Data/Furlview.DAT";
inline constexpr const char* kDayText = "Furlview.TXT";
// Written under this spelling at every start; found under any spelling.
inline constexpr const char* kScheduleList = "SimoDump.Lst";

// Work files of a print job and of the scratch editor.
inline constexpr const char* kPrintFile = "Furlview.PRN";
inline constexpr const char* kPclOutputFile = "Furlview.PCL";
inline constexpr const char* kScratchFile = "Furlview.TMP";

// Files of the Exec folder.
inline constexpr const char* kInstalledProgram = "Exec/Furlview.EXE";
inline constexpr const char* kOptionsFileName = "Exec/Furlview.OPT";
// The user's four-character ID: the first line of this file.
inline constexpr const char* kUserIdFile = "Exec/Furlview.UID";
// The day's print log: the day's print jobs and where each ended.
inline constexpr const char* kPrintLogFile = "Exec/Furlview.LOG";

// The help pages the "?" menu shows.
inline constexpr const char* kHelpPageAt = "Help/@-Report.HLP";
inline constexpr const char* kHelpPageA = "Help/A-Report.HLP";
inline constexpr const char* kHelpPageX = "Help/X-Report.HLP";
inline constexpr const char* kHelpPageE = "Help/E-Report.HLP";
inline constexpr const char* kHelpPageB = "Help/B-Report.HLP";

// The desktop launcher's caption (and file name).
inline constexpr const char* kShortcutCaption = "Quillmarsh FURLVIEW";

// The lock file that keeps a second run off the tree. (The socket beside it,
// its name + ".door", is longer than any report name.)
inline constexpr const char* kTreeLockFile = "!Furlview@@@";

// The names directly in BaseFolder that belong to the program: no report may
// be stored under one of them (or under a spelling that differs only in case).
inline constexpr std::array<std::string_view, 10> kOwnNames = {
    kDayText, kPrintFile, kPclOutputFile, kScratchFile, kScheduleList,
    kDataFolder, kExecFolder, kHelpFolder, kArchiveFolder, kTreeLockFile};

}  // namespace fv
