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
// The name of a paper size; empty for an invalid one.
std::string PageSizeName(const QPageSize& size);

}  // namespace fv
