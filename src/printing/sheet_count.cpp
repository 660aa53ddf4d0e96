/*
 * Counts the form feeds of a PCL stream in blocks of 64 KiB; a mark of one byte cannot be split
 * between two reads.
 */
#include "printing/sheet_count.hpp"

#include "platform/core/files.hpp"

#include <algorithm>
#include <vector>

namespace fv {

std::size_t CountPclSheets(const std::string& path)
{
    InFile in(path);
    std::vector<char> buffer(64 * 1024);
    std::size_t sheets = 0;
    while (const std::size_t got = in.Read(buffer.data(), buffer.size()))
        sheets += static_cast<std::size_t>(std::count(buffer.data(), buffer.data() + got, '\f'));
    return sheets;
}

}  // namespace fv
