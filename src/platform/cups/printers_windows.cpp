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
    std::vector<BYTE> buffer(needed);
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
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

}  // namespace

PrinterList::Source SpoolerPrinterList::ReadSource() const
{
    std::vector<std::wstring> names = InstalledPrinters();
    // Without regard to case, exact spelling as the tie-breaker, so that the
    // order is the same on every run.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        const int c = ::_wcsicmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    Source source;
    for (const std::wstring& name : names)
        source.names.push_back(Utf8Text(name));
    source.defaultName = Utf8Text(DefaultPrinter());
    return source;
}

}  // namespace fv
