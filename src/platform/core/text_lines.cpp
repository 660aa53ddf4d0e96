#include "platform/core/text_lines.hpp"

#include <algorithm>
#include <cstring>

namespace fv {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr char kEndOfFile = 0x1A;

// The number of bytes before the first LF, CR or 0x1A (all of them when there
// is none): three searches over whole runs of bytes rather than three tests
// of every byte.
std::size_t LineRunLength(const char* start, std::size_t n)
{
    if (const void* lineFeed = std::memchr(start, '\n', n))
        n = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
    if (const void* carriageReturn = std::memchr(start, '\r', n))
        n = static_cast<std::size_t>(static_cast<const char*>(carriageReturn) - start);
    if (const void* endOfFile = std::memchr(start, kEndOfFile, n))
        n = static_cast<std::size_t>(static_cast<const char*>(endOfFile) - start);
    return n;
}
}  // namespace

LineReader::LineReader(const std::string& path) : file_(path), buffer_(kChunk) {}

bool LineReader::Fill()
{
    if (ended_)
        return false;
    if (pos_ < len_)
        return true;
    len_ = file_.Read(buffer_.data(), buffer_.size());
    pos_ = 0;
    if (len_ == 0)
        ended_ = true;
    return !ended_;
}

bool LineReader::AtEnd()
{
    if (!Fill())
        return true;
    if (buffer_[pos_] == kEndOfFile) {
        ended_ = true;
        return true;
    }
    return false;
}

bool LineReader::ReadLine(std::string& line)
{
    bool lineEnds = true;
    return ReadLinePart(line, lineEnds, std::string::npos);
}

bool LineReader::ReadLinePart(std::string& part, bool& lineEnds, std::size_t limit)
{
    part.clear();
    lineEnds = true;
    if (!inLine_ && AtEnd())
        return false;
    inLine_ = true;
    while (Fill()) {
        const char* start = buffer_.data() + pos_;
        std::size_t avail = len_ - pos_;
        std::size_t room = limit - part.size();
        std::size_t i = LineRunLength(start, std::min(avail, room));
        part.append(start, i);
        pos_ += i;
        if (pos_ == len_)
            continue;
        char c = buffer_[pos_];
        if (c == '\r') {
            ++pos_;  // dropped wherever it stands
            continue;
        }
        if (c == kEndOfFile) {
            ended_ = true;  // the rest of the file is never read
            break;
        }
        if (c == '\n') {
            ++pos_;  // the LF that ends the line
            break;
        }
        lineEnds = false;  // the part is full; the line goes on
        return true;
    }
    inLine_ = false;
    return true;
}

LineWriter::LineWriter(const std::string& path, OutFile::Replace mode) : file_(path, mode)
{
    pending_.reserve(kChunk + 512);
}

void LineWriter::WriteLine(std::string_view line)
{
    pending_.append(line);
    pending_.append("\r\n");
    if (pending_.size() >= kChunk)
        Flush();
}

void LineWriter::WritePart(std::string_view bytes)
{
    if (bytes.size() >= kChunk) {
        Flush();
        file_.Write(bytes);
        return;
    }
    pending_.append(bytes);
    if (pending_.size() >= kChunk)
        Flush();
}

void LineWriter::EndLine()
{
    WritePart("\r\n");
}

void LineWriter::Flush()
{
    file_.Write(pending_);
    pending_.clear();
}

void LineWriter::Commit()
{
    Flush();
    file_.Commit();
}

void CopyLines(LineReader& from, LineWriter& to, Progress& progress)
{
    // Parts of the reader's own block size: memory stays bounded whatever the
    // length of a line.
    std::string part;
    bool lineEnds = true;
    std::uint64_t told = 0;
    while (from.ReadLinePart(part, lineEnds, kChunk)) {
        to.WritePart(part);
        if (lineEnds)
            to.EndLine();
        // Told once a block, not once a line.
        if (from.Offset() - told >= kChunk)
            progress.Advance(told = from.Offset());
    }
}

std::vector<std::string> ReadAllLines(const std::string& path)
{
    std::vector<std::string> lines;
    LineReader reader(path);
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

std::string ReadLinesJoined(const std::string& path)
{
    LineReader reader(path);
    std::string all;
    std::string line;
    bool first = true;
    while (reader.ReadLine(line)) {
        if (!first)
            all.push_back('\n');
        all.append(line);
        first = false;
    }
    return all;
}

}  // namespace fv
