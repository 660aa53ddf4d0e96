#pragma once
// The texts the program carries inside itself (help pages, sample schedule),
// copied out byte for byte.
#include <string>

namespace fv {

// Creates or overwrites the file at path with the embedded text of that name
// (a report kind's help page, "Z" the sample schedule). Throws FileError when
// the file cannot be written.
void CopyEmbeddedText(const std::string& name, const std::string& path);
// The bytes of an embedded text (empty when there is none of that name).
std::string EmbeddedText(const std::string& name);

}  // namespace fv
