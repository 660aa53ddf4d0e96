#pragma once
// Text files read and written line by line, by the program's rules: a line ends
// at LF; every CR is dropped (the one before an LF and one with no LF after it);
// a byte 0x1A ends the file. Lines are written with CR LF. Lines are byte
// strings (code page 437), read whole whatever their length.
#include "platform/core/files.hpp"
#include "platform/core/progress.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

class LineReader {
public:
    explicit LineReader(const std::string& path);

    // True when no further line can be read: the end of the file or a 0x1A.
    bool AtEnd();
    // Reads the next line into `line` (without its ending). Returns false,
    // leaving `line` empty, when AtEnd() was already true.
    bool ReadLine(std::string& line);
    // Reads the next part of a line, at most `limit` bytes, into `part`, so
    // that a line of any length can be passed on piece by piece; `lineEnds`
    // tells whether the part ends its line. Returns false, leaving `part`
    // empty, when AtEnd() was already true at the start of a line.
    bool ReadLinePart(std::string& part, bool& lineEnds, std::size_t limit);
    const std::string& path() const { return file_.path(); }
    // The file's size, and the bytes of it taken so far.
    std::uint64_t Size() const { return file_.Size(); }
    std::uint64_t Offset() const { return file_.BytesRead() - (len_ - pos_); }

private:
    bool Fill();
    InFile file_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool inLine_ = false;
};

class LineWriter {
public:
    explicit LineWriter(const std::string& path, OutFile::Replace mode = OutFile::Replace::InPlace);
    void WriteLine(std::string_view line);
    // A line written piece by piece: its bytes, then its end.
    void WritePart(std::string_view bytes);
    void EndLine();
    // Flushes and closes (and, for an atomic replacement, renames into place).
    void Commit();
    const std::string& path() const { return file_.path(); }

private:
    void Flush();
    OutFile file_;
    std::string pending_;
};

// Copies every line still to be read from `from` onto `to`, a line of any
// length passed on piece by piece; progress learns the bytes of `from` taken
// so far (and may stop the copy).
void CopyLines(LineReader& from, LineWriter& to, Progress& progress = NoProgress());

// Every line of a file, read by the rules above.
std::vector<std::string> ReadAllLines(const std::string& path);
// The lines of a file joined by LF, as a text view holds them.
std::string ReadLinesJoined(const std::string& path);

}  // namespace fv
