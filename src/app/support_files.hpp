#pragma once
// The support files start-up keeps up to date: obsolete files of earlier
// installations removed, the folder tree made where it is missing, the help
// pages and the sample schedule written from the texts the program carries.
#include <string>
#include <vector>

namespace fv {

// The profile folder (HomeFolder) and the base folder of the folder tree
// under it (BaseFolder), each ending with '/', as the environment names them.
struct ProgramFolders {
    std::string home, base;
};
ProgramFolders FoldersOfProfile();

// What making the folder tree did.
struct FolderTreeMade {
    bool baseFolder = false;           // the base folder itself was new: a first start
    std::vector<std::string> folders;  // every folder made, outermost first
};

// Makes what is missing of the folder tree under the profile folder (which
// must be a folder: one that is missing, or a file, throws, saying which):
// the base folder (mode 0700) and its Data, Exec, Help and Archive folders. Then the base folder and the folders every start writes
// into (Exec, Help) must be writable. A folder that cannot be made or
// written throws, the message naming the folder and what to do.
FolderTreeMade MakeFolderTree(const std::string& homeFolder, const std::string& baseFolder);

// Deletes the files earlier installations left in the profile folder.
void DeleteObsoleteFiles(const std::string& homeFolder);
// Writes the help page of every report kind and the sample schedule list
// under baseFolder.
void WriteSupportTexts(const std::string& baseFolder);

}  // namespace fv
