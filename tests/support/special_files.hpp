#pragma once
// Things that stand where a file is expected and are no regular file: a named
// pipe nobody writes, a socket nobody listens on, a device node (the null
// device's own node, made only where the test may make one), a folder. A
// program that opens such a pipe the usual way waits for good.
#include "support/host.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace fv {

enum class Special { Pipe, Socket, Device, Folder };

// Each kind's short name ("pipe", as KindAt tells it) and what the
// program's message calls it ("it is a named pipe.").
struct SpecialKindNames {
    const char* name;
    const char* text;
};
inline SpecialKindNames NamesOf(Special kind)
{
    switch (kind) {
    case Special::Pipe:
        return {"pipe", "a named pipe"};
    case Special::Socket:
        return {"socket", "a socket"};
    case Special::Device:
        return {"device", "a device"};
    case Special::Folder:
        return {"folder", "a folder"};
    }
    return {"", ""};
}
inline const char* KindName(Special kind)
{
    return NamesOf(kind).name;
}
inline const char* SpecialKindText(Special kind)
{
    return NamesOf(kind).text;
}

// Makes one at path; false when it cannot be made here (a device node needs
// the superuser; Windows has none of the three but folders).
inline bool MakeSpecial(Special kind, const std::string& path)
{
    switch (kind) {
    case Special::Pipe:
        return MakeSpecialNode(SpecialNode::Pipe, path);
    case Special::Socket:
        return MakeSpecialNode(SpecialNode::Socket, path);
    case Special::Device:
        return MakeSpecialNode(SpecialNode::Device, path);
    case Special::Folder:
        return std::filesystem::create_directory(path);
    }
    return false;
}

// What stands at path, not following a link: "pipe", "socket", "device",
// "folder", "file", "link" or "nothing".
inline std::string KindAt(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    switch (fs::symlink_status(path, ec).type()) {
    case fs::file_type::fifo:
        return "pipe";
    case fs::file_type::socket:
        return "socket";
    case fs::file_type::character:
    case fs::file_type::block:
        return "device";
    case fs::file_type::directory:
        return "folder";
    case fs::file_type::symlink:
        return "link";
    case fs::file_type::not_found:
    case fs::file_type::none:
        return "nothing";
    default:
        return "file";
    }
}

// What may stand at the name a file is written to ("out.pdf" in a folder)
// and what an unnamed replacement makes of it: a link has the file it leads
// to written, in its own folder, and stays a link; anything that is no
// regular file is refused by the name given, with the reason, and stays.
struct ReplacementTarget {
    const char* what;
    // Makes folder + "out.pdf"; false when it cannot be made here.
    std::function<bool(const std::string& folder)> setUp;
    const char* written;  // the file under the folder that gets the new bytes; null: refused
    const char* refusal;  // part of the refusal
};

inline std::vector<ReplacementTarget> ReplacementTargets()
{
    namespace fs = std::filesystem;
    const auto special = [](Special kind) {
        return [kind](const std::string& folder) { return MakeSpecial(kind, folder + "out.pdf"); };
    };
    // A link at "out.pdf" to target, after make has laid out what it leads to.
    const auto linkTo = [](const char* target, std::function<bool(const std::string&)> make = {}) {
        return [target, make](const std::string& folder) {
            std::error_code ec;
            if (make && !make(folder))
                return false;
            fs::create_symlink(target, folder + "out.pdf", ec);
            return !ec;
        };
    };
    const auto file = [](const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "an older file";
        return true;
    };
    return {
        {"a link to a file", linkTo("real.pdf", [file](const std::string& f) { return file(f + "real.pdf"); }),
         "real.pdf", nullptr},
        {"a link to a link to a file in another folder",
         linkTo("step.pdf",
                [file](const std::string& f) {
                    std::error_code ec;
                    fs::create_symlink("keep/real.pdf", f + "step.pdf", ec);
                    return !ec && file(f + "keep/real.pdf");
                }),
         "keep/real.pdf", nullptr},
        {"a link to a new file", linkTo("keep/new.pdf", [](const std::string& f) { return fs::create_directory(f + "keep"); }),
         "keep/new.pdf", nullptr},
        {"a link into a missing folder", linkTo("gone/new.pdf"), nullptr, "Cannot create file"},
        {"a link to a device", linkTo("device", [](const std::string& f) { return MakeSpecial(Special::Device, f + "device"); }),
         nullptr, "is not a regular file: it is a device."},
        {"a named pipe", special(Special::Pipe), nullptr, "is not a regular file: it is a named pipe."},
        {"a socket", special(Special::Socket), nullptr, "is not a regular file: it is a socket."},
        {"a device", special(Special::Device), nullptr, "is not a regular file: it is a device."},
        {"a folder", special(Special::Folder), nullptr, "is not a regular file: it is a folder."},
    };
}

// Runs `write` on the name of every target, each laid out in a folder of its
// own (one that cannot be made here is left out), then checks that what
// stood at the name is still what it was (a link stays a link).
inline void ForEachReplacementTarget(
    const std::function<void(const ReplacementTarget& target, const TempFolder& folder, const std::string& path)>& write)
{
    for (const ReplacementTarget& target : ReplacementTargets()) {
        SCOPED_TRACE(target.what);
        TempFolder folder;
        if (!target.setUp(folder.path()))
            continue;  // a device needs the superuser; Windows has no pipes or sockets in a folder
        const std::string path = folder.path() + "out.pdf";
        const std::string before = KindAt(path);
        write(target, folder, path);
        EXPECT_EQ(KindAt(path), before);
    }
}

}  // namespace fv
