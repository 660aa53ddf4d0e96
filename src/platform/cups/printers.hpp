#pragma once
// The installed printers and the current printer, shared by every print path.
// The list is the print scheduler's destinations (CUPS_SERVER, or the client
// configuration, decides which scheduler), read once per run, when a print
// path or a printer dialog first asks for it (so a scheduler that is slow to
// answer never holds the start), and kept in a stable order: sorted by queue name, an instance as "name/instance" right
// after its queue. The current position is an index into that list; -1 means
// the scheduler's default destination. Beside the position the list keeps the
// settings confirmed in the printer set-up dialog (paper, copies, sides, the
// queue's options), so that the list is the program's one current printer:
// every print path reads it, the printer dialogs set it.
#include "platform/core/printer_settings.hpp"

#include <optional>
#include <string>
#include <vector>

namespace fv {

// The list and the current position. Where the names come from is the
// subclass's business: the print scheduler for the program, a fixed list for a
// window test that needs no scheduler. The program entry makes the one list of
// a run and hands it down to every print path.
class PrinterList {
public:
    virtual ~PrinterList() = default;
    PrinterList(const PrinterList&) = delete;
    PrinterList& operator=(const PrinterList&) = delete;

    // The printer names in list order.
    const std::vector<std::string>& Names() const { return Contents().source.names; }
    int Count() const { return static_cast<int>(Names().size()); }

    // The current position; -1 = the default destination.
    int Current() const { return Contents().current; }
    // Sets the current position: -1 or an index into the list; anything else
    // throws std::out_of_range.
    void SetCurrent(int index);

    // The settings confirmed with the current printer, which every job on it
    // goes with.
    const PrinterSettings& Settings() const { return Contents().settings; }
    // The same without a word to the source: none while the list has not
    // been read (then nothing can have been confirmed yet).
    std::optional<PrinterSettings> SettingsIfRead() const;
    // What the printer set-up dialog confirms: the printer (as SetCurrent)
    // and its settings. A position that is not valid throws
    // std::out_of_range and changes nothing.
    void ChoosePrinter(int index, PrinterSettings settings);

    // The list position of the default destination; -1 when there is none or
    // it is not in the list.
    int DefaultIndex() const;
    // The position that printing at Current() really uses: Current(), or
    // DefaultIndex() for -1.
    int EffectiveIndex() const { return Current() >= 0 ? Current() : DefaultIndex(); }

    // The position of a name in the list; -1 when it is not there.
    int IndexOf(const std::string& name) const;

    // The current printer's device name: the name at the current position, or
    // the default destination's name for -1; empty when there is none.
    std::string CurrentDeviceName() const;
    // What a job that needs a printer says when there is none: "The print
    // scheduler (NAME) does not answer." when the list was read from a
    // scheduler that did not answer, else "There is no printer to print on."
    std::string NoPrinterMessage() const;

    // Whether the list has been read from its source yet. Everything above
    // reads it first when it has not.
    bool IsRead() const { return read_.has_value(); }

    // Reads the list again from its source and makes the default current,
    // with the default settings.
    // The program reads the list once; tests use this after changing the
    // scheduler or its queues.
    void Reread();

protected:
    PrinterList() = default;

    // What the source holds: the names in list order and the default's name;
    // when it could not be read, the scheduler that did not answer.
    struct Source {
        std::vector<std::string> names;
        std::string defaultName;
        std::string silentScheduler;
    };
    virtual Source ReadSource() const = 0;

private:
    struct Read {
        Source source;
        int current = -1;
        PrinterSettings settings;
    };
    // Reads the list from its source: the default becomes current, with the
    // default settings.
    void Load() const;
    // The list as read, read now when it has not been yet.
    const Read& Contents() const;
    Read& Contents();

    mutable std::optional<Read> read_;
};

// A queue's own default paper, as the print scheduler keeps it for the
// queue's jobs (its "media" option, a PWG name such as "na_letter_8.5x11in");
// empty when the queue has none or the scheduler does not answer in time.
// device is a destination name, "name" or "name/instance".
std::string QueueDefaultPaper(const std::string& device);

#if defined(_WIN32)
// The printers installed with the Windows spooler (its own and those it is
// connected to), sorted by name without regard to case, read when first
// needed and at every Reread.
class SpoolerPrinterList : public PrinterList {
protected:
    Source ReadSource() const override;
};
// The system's printers, whichever system this is.
using SystemPrinterList = SpoolerPrinterList;
#else
// The print scheduler's destinations, read when first needed and at every
// Reread.
class CupsPrinterList : public PrinterList {
protected:
    Source ReadSource() const override;
};
// The system's printers, whichever system this is.
using SystemPrinterList = CupsPrinterList;
#endif

// A list given by the caller (window tests without a scheduler).
class FixedPrinterList : public PrinterList {
public:
    FixedPrinterList(std::vector<std::string> names, std::string defaultName);

protected:
    Source ReadSource() const override;

private:
    std::vector<std::string> fixedNames_;
    std::string fixedDefault_;
};

}  // namespace fv
