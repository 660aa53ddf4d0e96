#pragma once
// Temporary folders and profiles for tests: every test makes its own under the
// system's temporary folder and removes it afterwards. A profile sets USERPROFILE
// (and HOME and XDG_CONFIG_HOME) to itself, so nothing touches the real home.
#include <map>
#include <string>

namespace fv {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path, ending with '/'.
    const std::string& path() const { return path_; }
    // Writes bytes to a file under the folder (parent folders made); returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The bytes of a file under the folder; empty when it is missing.
    std::string Read(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string path_;
};

// A profile folder with the program's folder tree under it.
class TempProfile : public TempFolder {
public:
    // withTree: make QuillmarshData/Furlview/ with Data, Exec, Help, Archive.
    explicit TempProfile(bool withTree = true);
    ~TempProfile();
    // BaseFolder of this profile, ending with '/'.
    std::string base() const { return path() + "QuillmarshData/Furlview/"; }
    std::string Base(const std::string& name) const { return base() + name; }

private:
    std::string savedProfile_, savedHome_, savedConfig_;
    bool hadProfile_ = false, hadHome_ = false, hadConfig_ = false;
};

// Reads a whole file as bytes; empty when missing.
std::string ReadBytes(const std::string& path);

// Every file under a folder, by its path relative to the folder, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder);

}  // namespace fv
