// The text-line reader against the rules written out plainly: a line ends at
// LF, every CR is dropped, a 0x1A ends the file. Whole lines and lines read
// in parts (of a size the input picks) must both give the model's lines, and
// the writer must give them back with CR LF. Copying, which takes runs of
// lines already in their written form whole, must give the same, also when
// the input straddles the reader's block (a lead of written lines of a
// length the input picks puts it there).
#include "fuzz_support.hpp"
#include "platform/core/text_lines.hpp"

#include <vector>

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    std::size_t partSize = 1 + data[0] % 17;
    std::string_view bytes = fuzz::AsText(data + 1, size - 1);
    std::string path = base + "lines.txt";
    fuzz::WriteBytes(path, bytes);
    const std::vector<std::string> model = fuzz::ModelLines(bytes);

    FV_FUZZ_CHECK(ReadAllLines(path) == model);

    std::vector<std::string> fromParts;
    {
        LineReader reader(path);
        std::string part, line;
        bool lineEnds = true;
        while (reader.ReadLinePart(part, lineEnds, partSize)) {
            FV_FUZZ_CHECK(part.size() <= partSize);
            line += part;
            if (lineEnds) {
                fromParts.push_back(line);
                line.clear();
            }
        }
        FV_FUZZ_CHECK(line.empty() && lineEnds);
    }
    FV_FUZZ_CHECK(fromParts == model);

    std::string written;
    for (const std::string& line : model)
        written += line + "\r\n";
    {
        LineWriter writer(base + "out.txt");
        for (const std::string& line : model) {
            for (std::size_t i = 0; i < line.size(); i += partSize)
                writer.WritePart(std::string_view(line).substr(i, partSize));
            writer.EndLine();
        }
        writer.Commit();
    }
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "out.txt") == written);

    std::string lead;
    const std::size_t leadLength = 65536 - data[0] * 13 % 257;
    while (lead.size() + 84 <= leadLength)
        lead += std::string(80, 'L') + "\r\n";
    lead += std::string(leadLength - lead.size() - 2, 'l') + "\r\n";
    fuzz::WriteBytes(path, lead + std::string(bytes));
    {
        LineReader reader(path);
        LineWriter writer(base + "out.txt");
        CopyLines(reader, writer);
        writer.Commit();
    }
    FV_FUZZ_CHECK(fuzz::ReadBytes(base + "out.txt") == lead + written);
    return 0;
}
