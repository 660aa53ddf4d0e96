#pragma once
// The installed printers and the current printer, shared by every print path.
// The list is the print scheduler's destinations (CUPS_SERVER, or the client
// configuration, decides which scheduler), read once per run and kept in a
// stable order: sorted by queue name, an instance as "name/instance" right
// after its queue. The current position is an index into that list; -1 means
// the scheduler's default destination.
#include <string>
#include <vector>

namespace fv {

class PrinterList {
public:
    // The process-wide list; the first call reads it from the scheduler.
    static PrinterList& Instance();

    PrinterList(const PrinterList&) = delete;
    PrinterList& operator=(const PrinterList&) = delete;

    // The printer names in list order.
    const std::vector<std::string>& Names() const { return names_; }
    int Count() const { return static_cast<int>(names_.size()); }

    // The current position; -1 = the default destination.
    int Current() const { return current_; }
    // Sets the current position: -1 or an index into the list; anything else
    // throws std::out_of_range.
    void SetCurrent(int index);

    // The list position of the default destination; -1 when there is none or
    // it is not in the list.
    int DefaultIndex() const;
    // The position that printing at Current() really uses: Current(), or
    // DefaultIndex() for -1.
    int EffectiveIndex() const { return current_ >= 0 ? current_ : DefaultIndex(); }

    // The position of a name in the list; -1 when it is not there.
    int IndexOf(const std::string& name) const;

    // The current printer's device name: the name at the current position, or
    // the default destination's name for -1; empty when there is none.
    std::string CurrentDeviceName() const;

    // Reads the list again from the scheduler and makes the default current.
    // The program reads the list once; tests use this after changing the
    // scheduler or its queues.
    void Reread();

private:
    PrinterList();

    std::vector<std::string> names_;
    std::string defaultName_;
    int current_ = -1;
};

}  // namespace fv
