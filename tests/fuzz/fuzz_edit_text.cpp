// The scratch editor's reading of a report and the code page 437 round trip,
// on a file of any bytes under small limits the input picks. The editor holds
// every byte of the file (a lone CR, a 0x1A and what follows it), each CR LF
// as one LF, the last line end left off, or refuses a file past its limits,
// exactly then. Shown as text and held in a text document, as the editor's
// window holds it, its lines come back as the same bytes.
#include "browser/editor/edit_text.hpp"
#include "fuzz_support.hpp"
#include "platform/widgets/qt_text.hpp"

#include <QTextBlock>
#include <QTextDocument>

#include <stdexcept>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const EditLimits limits{static_cast<std::size_t>(data[0]) * 64, 1 + std::size_t(data[1] % 128)};
    const std::string_view bytes = fuzz::AsText(data + 2, size - 2);

    // Any bytes as text and back.
    FV_FUZZ_CHECK(QStringToCp437(Cp437ToQString(bytes)) == bytes);

    std::string model;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            model.push_back(bytes[i]);
    if (!model.empty() && model.back() == '\n')
        model.pop_back();
    std::size_t longest = 0;
    for (const std::string& line : fuzz::SplitAtLf(model))
        longest = std::max(longest, line.size());
    const bool tooBig = bytes.size() > limits.bytes || longest > limits.lineChars;

    const std::string path = fuzz::Base() + "A01Kee.RPT";
    fuzz::WriteBytes(path, bytes);
    std::string text;
    try {
        text = ReadEditText(path, limits);
    } catch (const std::runtime_error& e) {
        FV_FUZZ_CHECK(tooBig);
        FV_FUZZ_CHECK(std::string(e.what()).find("A01Kee.RPT is too big for the editor") != std::string::npos);
        return 0;
    }
    FV_FUZZ_CHECK(!tooBig);
    FV_FUZZ_CHECK(text == model);

    QTextDocument document;
    document.setPlainText(Cp437ToQString(text));
    std::string back;
    if (!document.isEmpty()) {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block != document.begin())
                back.push_back('\n');
            back += QStringToCp437(block.text());
        }
    }
    FV_FUZZ_CHECK(back == text);
    return 0;
}
