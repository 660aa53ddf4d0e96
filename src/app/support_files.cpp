/*
 * Builds and checks the folder tree that the day's files live in, and keeps the files around it up
 * to date. The two paths from FoldersOfProfile feed the rest: MakeFolderTree works from the
 * profile folder inwards, so each folder has its parent before it is made, and then tests the
 * folders that get written into. Failures leave as FileError, whose text tells the user what to
 * change. The support texts go into folders of the tree, so MakeFolderTree has to run before
 * WriteSupportTexts.
 */
#include "app/support_files.hpp"

#include "state/folder_tree.hpp"
#include "state/report_kinds.hpp"
#include "platform/core/environment.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/files.hpp"
#include "platform/widgets/resources.hpp"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace fv {

namespace {

// Starts in lower case with "or" because both messages that use it put it after a comma, as the
// second way out.
const char* const kOwnFolderAdvice =
    "or start Furlview with USERPROFILE set to a folder of your own (the folder tree is then made "
    "under it).";

// A folder of the tree that cannot be made: the reason, and what the user can do.
FileError CannotMake(const FileError& error, const std::string& parent)
{
    // The advice names the parent, since making a folder needs write permission in the one that
    // holds it.
    return FileError::WithMessage(std::string(error.what()) + "\nFurlview keeps the day's files in this folder. " +
                                      "Make the folder \"" + parent + "\" writable for your user, " +
                                      kOwnFolderAdvice,
                                  error.path());
}

void CheckWritable(const std::string& folder)
{
    // Creating a file in a folder takes both write and search permission, so W_OK alone would let
    // an unusable folder pass.
    if (::access(folder.c_str(), W_OK | X_OK) == 0)
        return;
    // Kept at once: building the message may allocate memory and change errno.
    const int err = errno;
    throw FileError::WithMessage("Cannot write in the folder \"" + folder + "\".\n" + std::strerror(err) +
                                     "\nFurlview keeps the day's files in this folder. Make it writable for your "
                                     "user (for example: chmod u+rwx \"" + folder + "\"), " + kOwnFolderAdvice,
                                 folder);
}

}  // namespace

ProgramFolders FoldersOfProfile()
{
    ProgramFolders folders;
    // Both paths end with '/', so names can be appended directly: "/home/u" gives
    // "/home/u/QuillmarshData/Furlview/" as the base.
    folders.home = ProfileFolder() + "/";
    folders.base = folders.home + "QuillmarshData/Furlview/";
    return folders;
}

FolderTreeMade MakeFolderTree(const std::string& homeFolder, const std::string& baseFolder)
{
    if (!FolderExists(homeFolder)) {
        // USERPROFILE (or HOME) may name a file: the tree cannot go under it.
        const std::string named = homeFolder.substr(0, homeFolder.find_last_not_of('/') + 1);
        // The trailing '/' had to go first, as access on "file/" fails even when the file exists.
        // A path of slashes alone leaves nothing to test and is reported as missing.
        const bool somethingElse = !named.empty() && ::access(named.c_str(), F_OK) == 0;
        throw FileError::WithMessage("The profile folder \"" + (somethingElse ? named : homeFolder) + "\" " +
                                         (somethingElse ? "is not a folder: a file of that name is there.\n"
                                                        : "does not exist.\n") +
                                         "Set USERPROFILE (or HOME) to your own folder and start Furlview again.",
                                     homeFolder);
    }
    FolderTreeMade made;
    auto make = [&made](const std::string& folder, const std::string& parent, unsigned mode) {
        try {
            if (MakeFolderIfMissing(folder, mode))
                made.folders.push_back(folder);
        } catch (const FileError& e) {
            throw CannotMake(e, parent);
        }
    };
    // The base folder is the user's own: nobody else may look in.
    const std::string outer = baseFolder.substr(0, baseFolder.find_last_of('/', baseFolder.size() - 2) + 1);
    // The search starts at size - 2 to skip the final '/', so ".../QuillmarshData/Furlview/" gives
    // ".../QuillmarshData/" as the outer folder.
    make(outer, homeFolder, 0700);
    make(baseFolder, outer, 0700);
    // Must be read before the subfolders are added, while the base folder, if new, is still the
    // last entry.
    made.baseFolder = !made.folders.empty() && made.folders.back() == baseFolder;
    for (std::string_view sub : {kDataFolder, kExecFolder, kHelpFolder, kArchiveFolder})
        make(CaselessPath(baseFolder, sub) + "/", baseFolder, 0777);
    // The empty name stands for the base folder itself.
    for (std::string_view written : {std::string_view(), kExecFolder, kHelpFolder})
        CheckWritable(written.empty() ? baseFolder : CaselessPath(baseFolder, written) + "/");
    return made;
}

void DeleteObsoleteFiles(const std::string& homeFolder)
{
    for (const char* name : {"Duskcrate.EXE", "QuillStub.EXE", "Larkpost.DLL"})
        DeleteIfExists(CaselessPath(homeFolder, name));
}

void WriteSupportTexts(const std::string& baseFolder)
{
    // Each kind's help page from the text its row names, then the sample
    // schedule from "Z".
    for (const ReportKind& kind : KindsInUse())
        CopyEmbeddedText(std::string(kind.helpText), CaselessPath(baseFolder, kind.helpPage));
    CopyEmbeddedText("Z", CaselessPath(baseFolder, kScheduleList));
}

}  // namespace fv
