#pragma once
// Code page 437 as the viewer and the editors show it: every byte value has its
// glyph (the graphic forms for 0x01 to 0x1F and 0x7F too), and every glyph maps
// back to its byte, so no byte of a report changes by being viewed or edited.
#include <string>
#include <string_view>

namespace fv {

char32_t Cp437ToUnicode(unsigned char byte);
// The byte whose glyph is `ch`, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t ch);

}  // namespace fv
