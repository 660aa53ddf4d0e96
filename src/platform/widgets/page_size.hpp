#pragma once
// Paper sizes by name, so that the page settings of the current printer can be
// kept without Qt: the name is the printing system's own ("Letter", "A4",
// "Legal" ...), as QPageSize calls it.
#include <QPageSize>

#include <string>
#include <string_view>

namespace fv {

// The standard paper of that name, or the user's own size by the name Qt
// gives it ("Custom.612x1008"); an invalid size for an empty or unknown name.
QPageSize PageSizeNamed(std::string_view name);
// The paper of a PWG media name as the print scheduler gives it
// ("na_letter_8.5x11in", "iso_a4_210x297mm"): the standard paper of its size
// when there is one, else a paper of that size; invalid for a name that
// tells no size.
QPageSize PageSizeOfMedia(std::string_view media);
// The name of a paper size; empty for an invalid one.
std::string PageSizeName(const QPageSize& size);

}  // namespace fv
