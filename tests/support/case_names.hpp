#pragma once
// Readable, stable names for table-driven tests: a case's description becomes
// the test's name ("more than 30 A" -> "more_than_30_A"), and PrintTo of a case
// shows that description instead of a dump of the case's bytes.
#include <cctype>
#include <string>
#include <string_view>

namespace fv {

inline std::string CaseName(std::string_view what)
{
    std::string name;
    bool gap = false;
    for (unsigned char c : what) {
        if (std::isalnum(c)) {
            if (gap && !name.empty())
                name += '_';
            name += static_cast<char>(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "unnamed" : name;
}

// The test names of a table whose cases describe themselves in `name`.
inline constexpr auto NamedCase = [](const auto& info) { return CaseName(info.param.name); };

// Bytes shown as C escapes, for cases described by their input.
inline std::string Escaped(std::string_view bytes)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "\"";
}

}  // namespace fv
