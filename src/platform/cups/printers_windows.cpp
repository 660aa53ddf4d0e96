/*
 * Answers from the Windows spooler what the printer list and the default paper need. Names are
 * fetched and sorted as wide text, then turned into UTF-8 for the shared list; a device name goes
 * back through WideText() before its printer is opened. Answers of unknown length take two calls,
 * one for the size and one for the data.
 */
#include "platform/cups/printers.hpp"

#include "platform/core/wide_windows.hpp"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>
#include <utility>
#include <vector>

namespace fv {

namespace {

// The printers the spooler knows, in no order.
std::vector<std::wstring> InstalledPrinters()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, count = 0;
    ::EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    // The strings that pPrinterName points to lie in this same buffer, so the names are copied out
    // before it goes.
    std::vector<BYTE> buffer(needed);
    // A second call that fails, as when the list has grown since the size was asked, gives no
    // printers rather than part of them.
    if (needed == 0 || !::EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count))
        return {};
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    std::vector<std::wstring> names;
    for (DWORD i = 0; i < count; ++i)
        if (info[i].pPrinterName)
            names.emplace_back(info[i].pPrinterName);
    return names;
}

std::wstring DefaultPrinter()
{
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    std::wstring name(size, L'\0');
    if (size == 0 || !::GetDefaultPrinterW(name.data(), &size))
        return {};
    // The size counts the closing null: a name of 3 characters reports 4 and is cut back to 3.
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

// The spooler's paper numbers that have a PWG name the print dialogs know.
const char* PwgPaperName(short paper)
{
    switch (paper) {
    case DMPAPER_LETTER: return "na_letter_8.5x11in";
    case DMPAPER_LEGAL: return "na_legal_8.5x14in";
    case DMPAPER_A4: return "iso_a4_210x297mm";
    case DMPAPER_A5: return "iso_a5_148x210mm";
    case DMPAPER_EXECUTIVE: return "na_executive_7.25x10.5in";
    default: return "";
    }
}

}  // namespace

std::string QueueDefaultPaper(const std::string& device)
{
    if (device.empty())
        return {};
    std::wstring name;
    try {
        name = WideText(device, device);
    } catch (const FileError&) {
        return {};
    }
    HANDLE printer = nullptr;
    if (!::OpenPrinterW(const_cast<LPWSTR>(name.c_str()), &printer, nullptr))
        return {};
    DWORD needed = 0;
    ::GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    std::string paper;
    if (needed != 0 && ::GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        // dmPaperSize holds a value only when its bit in dmFields is set; otherwise paper stays
        // empty.
        if (info->pDevMode && (info->pDevMode->dmFields & DM_PAPERSIZE))
            paper = PwgPaperName(info->pDevMode->dmPaperSize);
    }
    ::ClosePrinter(printer);
    return paper;
}

PrinterList::Source SpoolerPrinterList::ReadSource() const
{
    std::vector<std::wstring> names = InstalledPrinters();
    // Without regard to case, exact spelling as the tie-breaker, so that the
    // order is the same on every run.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        const int c = ::_wcsicmp(a.c_str(), b.c_str());
        // "hp" and "HP" compare equal without case, so a < b decides and puts "HP" first.
        return c != 0 ? c < 0 : a < b;
    });
    Source source;
    for (const std::wstring& name : names)
        source.names.push_back(Utf8Text(name));
    source.defaultName = Utf8Text(DefaultPrinter());
    return source;
}

}  // namespace fv
