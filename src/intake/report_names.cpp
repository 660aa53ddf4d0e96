/*
 * Turns a marker line into a report name and judges names by string rules alone; extraction does
 * not check usability, so the two steps are separate calls.
 */
#include "intake/report_names.hpp"

#include "platform/core/files.hpp"
#include "platform/core/folder_listing.hpp"
#include "state/folder_tree.hpp"

namespace fv {

namespace {

bool IsOwnName(std::string_view name)
{
    for (std::string_view own : kOwnNames)
        if (CaseFolded(name) == CaseFolded(own))
            return true;
    return false;
}

}  // namespace

std::string TwinName(std::string_view name)
{
    if (name.size() < 3)
        return {};
    std::string twin(name);
    twin[2] = '~';
    return twin;
}

bool IsUsableReportName(std::string_view name)
{
    if (name.size() < 3 || name.size() > kMaxReportNameLength)
        return false;
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos || !IsPlainFileName(name))
        return false;
    // The length test above makes name[2] a valid read.
    if (name == "." || name == ".." || name[2] == '~')
        return false;
    return !IsOwnName(name) && !IsOwnName(TwinName(name));
}

std::string MarkerName(std::string_view line)
{
    // Two plain searches: a search for either byte would test every byte of
    // the line against both, one call per byte.
    if (line.find('\x0C') == std::string_view::npos && line.find('\x02') == std::string_view::npos)
        return {};
    std::size_t at = line.find('@');
    if (at == std::string_view::npos)
        return {};
    std::size_t end = at + 1;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and end the name
    // early. "\x0C@ABC 1" gives "ABC"; "@" before a blank gives an empty name.
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32)
        ++end;
    return std::string(line.substr(at + 1, end - at - 1));
}

}  // namespace fv
