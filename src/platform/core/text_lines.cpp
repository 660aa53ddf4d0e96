#include "platform/core/text_lines.hpp"

#include "platform/core/byte_scan.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace fv {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kDirectWrite = 8 * 1024;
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

LineReader::LineReader(const std::string& path) : file_(path), buffer_(std::make_unique_for_overwrite<char[]>(kChunk)) {}

LineReader::LineReader(InFile file) : file_(std::move(file)), buffer_(std::make_unique_for_overwrite<char[]>(kChunk)) {}

LineReader::LineReader(const std::string& path, std::uint64_t offset) : LineReader(path)
{
    file_.SeekTo(offset);
    blockOffset_ = offset;
}

bool LineReader::Fill()
{
    if (ended_)
        return false;
    if (pos_ < len_)
        return true;
    blockOffset_ += len_;
    pos_ = 0;
    len_ = fileEnded_ ? 0 : file_.Read(buffer_.get(), kChunk);
    fileEnded_ = len_ < kChunk;
    if (len_ == 0)
        ended_ = true;
    return !ended_;
}

void LineReader::Refill()
{
    std::memmove(buffer_.get(), buffer_.get() + pos_, len_ - pos_);
    blockOffset_ += pos_;
    len_ -= pos_;
    pos_ = 0;
    const std::size_t room = kChunk - len_;
    const std::size_t got = file_.Read(buffer_.get() + len_, room);
    fileEnded_ = got < room;
    len_ += got;
}

std::string_view LineReader::TakeWrittenLines()
{
    if (inLine_ || !Fill())
        return {};
    std::size_t n = WrittenLinesLength(buffer_.get() + pos_, len_ - pos_);
    if (n == 0 && pos_ > 0 && !fileEnded_ && !std::memchr(buffer_.get() + pos_, '\n', len_ - pos_)) {
        // The next line may go on past the block: read on behind it. A line
        // that ends in the block but not as written (a lone LF, a CR of its
        // own) is the line reader's to take, without a read.
        Refill();
        n = WrittenLinesLength(buffer_.get() + pos_, len_ - pos_);
    }
    const std::string_view lines(buffer_.get() + pos_, n);
    pos_ += n;
    return lines;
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
        const char* start = buffer_.get() + pos_;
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
    // A large piece goes to the file as it is, without a copy into the
    // pending bytes (which go first).
    if (bytes.size() >= kDirectWrite) {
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
    // Runs of lines that are already as they are written go over whole; any
    // other line goes line by line, in parts of the reader's own block size,
    // so memory stays bounded whatever the length of a line.
    std::string part;
    bool lineEnds = true;
    std::uint64_t told = 0;
    for (;;) {
        // Told once a block, not once a line.
        if (from.Offset() - told >= kChunk)
            progress.Advance(told = from.Offset());
        if (const std::string_view lines = from.TakeWrittenLines(); !lines.empty()) {
            to.WritePart(lines);
            continue;
        }
        if (!from.ReadLinePart(part, lineEnds, kChunk))
            return;
        to.WritePart(part);
        while (!lineEnds && from.ReadLinePart(part, lineEnds, kChunk))
            to.WritePart(part);
        to.EndLine();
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
