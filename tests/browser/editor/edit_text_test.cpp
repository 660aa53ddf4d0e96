/*
 * Writes a small report into a temporary folder, reads it through ReadEditText and checks either
 * the text that comes back or the refusal. One test body serves a table of cases, and whether a
 * case holds an expected text decides which of the two is checked.
 */
#include "browser/editor/edit_text.hpp"
#include "support/temp_profile.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace fv {
namespace {

struct EditTextCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> held;  // nothing: refused
};
void PrintTo(const EditTextCase& c, std::ostream* os) { *os << c.name; }

class EditText : public ::testing::TestWithParam<EditTextCase> {};

// At most 16 bytes of file and 4 characters a line.
TEST_P(EditText, HoldsEveryByteOrRefusesTheReport)
{
    TempFolder folder;
    const std::string path = folder.Write("A01Kee", GetParam().bytes);
    const EditLimits limits{16, 4};
    if (GetParam().held) {
        EXPECT_EQ(ReadEditText(path, limits), *GetParam().held);
    } else {
        // A missing refusal is noted by ADD_FAILURE; a thrown one must also name the report.
        try {
            ReadEditText(path, limits);
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("A01Kee is too big for the editor"), std::string::npos) << e.what();
        }
    }
}

// Four times "abc\n" is 16 bytes and passes; one more "\n" makes 17 and is refused. In "abcd\r\n"
// the CR belongs to the line end, which leaves four characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditText,
    ::testing::Values(EditTextCase{"CrLfEndsALineAndTheLastEndIsLeftOff", "ab\r\ncd\r\n", "ab\ncd"},
                      EditTextCase{"ALoneCrAndA1AAreKept", "a\rb\n\x1A" "c", "a\rb\n\x1A" "c"},
                      EditTextCase{"ALineOfTheMostCharactersBeforeItsCrLf", "abcd\r\nx", "abcd\nx"},
                      EditTextCase{"ALineOfOneMoreIsRefused", "abcde\r\n", std::nullopt},
                      EditTextCase{"ALoneCrIsACharacterOfItsLine", "abcd\rx\n", std::nullopt},
                      EditTextCase{"AFileOfTheMostBytes", "abc\nabc\nabc\nabc\n", "abc\nabc\nabc\nabc"},
                      EditTextCase{"AFileOfOneByteMoreIsRefused", "abc\nabc\nabc\nabc\n\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv
