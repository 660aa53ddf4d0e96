#include "printing/pcl_commands.hpp"

#include "platform/core/errors.hpp"

#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <cstring>
#include <cstdio>
#include <utility>

namespace fv {

namespace {
// The output buffer: a whole number of file-system blocks, passed to the file
// in one piece when full.
constexpr std::size_t kBufferSize = 256 * 1024;

// The number of decimal digits of n.
std::size_t DecimalLength(std::uint64_t n)
{
    std::size_t length = 1;
    for (; n >= 10000; n /= 10000)
        length += 4;
    return length + (n >= 10) + (n >= 100) + (n >= 1000);
}

// The decimal digits of n at `at`, written in place from the last digit back,
// two at a time; returns the end of what was written.
char* PutDecimal(char* at, std::uint64_t n)
{
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = at + DecimalLength(n);
    char* digit = end;
    // Positions and sizes are small: 32-bit steps serve them.
    for (; n > 0xFFFFFFFFu; n /= 100) {
        const std::size_t pair = static_cast<std::size_t>(n % 100) * 2;
        *--digit = kPairs[pair + 1];
        *--digit = kPairs[pair];
    }
    auto small = static_cast<std::uint32_t>(n);
    for (; small >= 100; small /= 100) {
        const std::size_t pair = (small % 100) * 2;
        *--digit = kPairs[pair + 1];
        *--digit = kPairs[pair];
    }
    if (small >= 10) {
        *--digit = kPairs[small * 2 + 1];
        *--digit = kPairs[small * 2];
    } else {
        *--digit = static_cast<char>('0' + small);
    }
    return end;
}

}  // namespace

char* PutPclNumber(char* at, std::int64_t n, bool withSign)
{
    std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (withSign)
        *at++ = n < 0 ? '-' : '+';
    return PutDecimal(at, magnitude);
}

std::string PclInteger(std::int64_t n)
{
    char text[24];
    char* at = text;
    if (n < 0)
        *at++ = '-';
    return std::string(text, PutPclNumber(at, n, false));
}

std::string PclReal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%3.2f", value);
    return text;
}

std::string PclResetBytes()
{
    return std::string{kPclEsc, 'E'};
}

std::string PclDuplexBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "&l" + PclInteger(n) + "S";
}

std::string PclPaperSizeBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "&l" + PclInteger(n) + "A";
}

std::string PclOrientationBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "&l" + PclInteger(n) + "O";
}

std::string PclSymbolSetBytes(std::uint8_t n)
{
    return std::string{kPclEsc} + "(" + PclInteger(n) + "U";
}

std::string PclFontBytes(std::uint8_t typeface, std::int8_t weight, std::uint8_t style, double pitch,
                         double height)
{
    std::string bytes{kPclEsc};
    bytes += "(s";
    if (pitch == 0)
        bytes += "1p";
    else
        bytes += "0p" + PclReal(pitch) + "h";
    bytes += PclReal(height) + "v" + PclInteger(style) + "s" + PclInteger(weight) + "b" + PclInteger(typeface) + "T";
    return bytes;
}

char* PutPclCursorBytes(char* at, std::int32_t h, std::int32_t v, bool decipoints, bool relative)
{
    *at++ = kPclEsc;
    *at++ = '&';
    *at++ = 'a';
    if (!relative)
        *at++ = '0';
    at = PutPclNumber(at, v, relative);
    *at++ = decipoints ? 'v' : 'r';
    if (!relative)
        *at++ = '0';
    at = PutPclNumber(at, h, relative);
    *at++ = decipoints ? 'H' : 'C';
    return at;
}

// Writes one buffer at a time to the file on a thread of its own. Handing a
// buffer waits for the one handed before; a write that failed is reported
// (rethrown) by the next Hand or Wait.
class PclChannel::BackgroundWriter {
public:
    explicit BackgroundWriter(OutFile& file) : file_(file), thread_([this] { Run(); }) {}

    // Waits for the write under way and ends the thread; a failure nobody
    // asked for is dropped.
    ~BackgroundWriter()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // Writes n bytes at data once the buffer handed before is written. The
    // bytes must stay as they are until the next Hand or Wait returns.
    void Hand(const char* data, std::size_t n)
    {
        std::unique_lock lock(mutex_);
        WaitIdle(lock);
        data_ = data;
        size_ = n;
        busy_ = true;
        lock.unlock();
        changed_.notify_all();
    }

    // Waits until every handed buffer is written.
    void Wait()
    {
        std::unique_lock lock(mutex_);
        WaitIdle(lock);
    }

private:
    void WaitIdle(std::unique_lock<std::mutex>& lock)
    {
        changed_.wait(lock, [this] { return !busy_; });
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return busy_ || stop_; });
            if (!busy_)
                return;
            lock.unlock();
            std::exception_ptr failure;
            try {
                file_.Write(data_, size_);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            busy_ = false;
            changed_.notify_all();
        }
    }

    OutFile& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread thread_;  // last: started once everything above is made
};

PclChannel::PclChannel() = default;

PclChannel::~PclChannel()
{
    // An unfinished composition (an error on the way) leaves its file as far
    // as it got; the caller does not spool it.
    if (file_) {
        try {
            Flush();
            if (writer_)
                writer_->Wait();
        } catch (...) {
        }
    }
    writer_.reset();  // before the file closes
}

void PclChannel::PclOpen(const std::string& path)
{
    PclClose();
    path_ = path;
    file_ = std::make_unique<OutFile>(path);
    for (auto& buffer : buffers_)
        if (!buffer)
            buffer = std::make_unique<char[]>(kBufferSize);
    filling_ = 0;
    at_ = buffers_[0].get();
    room_ = kBufferSize;
}

void PclChannel::PclClose()
{
    if (!file_)
        return;
    // Declared in this order, the writer ends before the file closes, also
    // when a write fails.
    std::unique_ptr<OutFile> file = std::move(file_);
    std::unique_ptr<BackgroundWriter> writer = std::move(writer_);
    const std::size_t pending = kBufferSize - room_;
    char* const last = buffers_[filling_].get();
    at_ = buffers_[0].get();
    filling_ = 0;
    room_ = 0;
    if (writer)
        writer->Wait();
    writer.reset();
    file->Write(last, pending);
    file->Commit();
}

void PclChannel::WriteThrough(std::string_view bytes)
{
    if (!file_)
        throw FileError("write", path_, EBADF);
    if (bytes.empty())
        return;
    while (bytes.size() >= room_) {
        std::memcpy(at_, bytes.data(), room_);
        bytes.remove_prefix(room_);
        at_ += room_;
        room_ = 0;
        Flush();
    }
    std::memcpy(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
    room_ -= bytes.size();
}

void PclChannel::KeepRowTail(std::int32_t h)
{
    char* at = rowTail_;
    *at++ = 'v';
    *at++ = '0';
    at = PutPclNumber(at, h, false);
    *at++ = 'H';
    rowTailLength_ = static_cast<std::size_t>(at - rowTail_);
    rowH_ = h;
    rowTailKept_ = true;
}

void PclChannel::Flush()
{
    if (!file_)
        return;
    const std::size_t pending = kBufferSize - room_;
    char* const full = buffers_[filling_].get();
    // The other buffer fills next; the handing waits until it is written.
    // It is free before the write, so that a failing write leaves nothing to
    // write twice.
    filling_ = 1 - filling_;
    at_ = buffers_[filling_].get();
    room_ = kBufferSize;
    if (!writer_) {
        try {
            writer_ = std::make_unique<BackgroundWriter>(*file_);
        } catch (const std::system_error&) {
            // No thread to be had: the buffer is written here.
            file_->Write(full, pending);
            return;
        }
    }
    writer_->Hand(full, pending);
}

std::string_view PclTextOnly(std::string_view row, std::string& scratch)
{
    constexpr std::string_view kActing("\x1B\x0E\x0F\x08\x09", 5);
    std::size_t at = row.find_first_of(kActing);
    if (at == std::string_view::npos)
        return row;
    scratch.assign(row);
    for (; at < scratch.size(); at = scratch.find_first_of(kActing, at + 1))
        scratch[at] = ' ';
    return scratch;
}

}  // namespace fv
