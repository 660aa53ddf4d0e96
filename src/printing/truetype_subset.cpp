/*
 * Cuts a TrueType font down to the glyphs asked for, and reads its metrics and PostScript name.
 * SubsetTrueType gets the tables through the FontTables callback, finds the outlines by way of
 * loca, adds the parts of composite glyphs, and builds new glyf and loca tables before it lays out
 * the font file. Glyph numbers stay as they were, so hmtx is copied whole and a dropped glyph
 * merely has an empty outline. Reads through U16, S16 and U32 are checked against the table's end
 * and throw by way of Broken.
 */
#include "printing/truetype_subset.hpp"

#include <array>
#include <stdexcept>
#include <vector>

namespace fv {

namespace {

[[noreturn]] void Broken(const char* what)
{
    throw std::runtime_error(std::string("The printer font cannot be embedded: ") + what);
}

std::uint32_t U16(std::string_view table, std::size_t at)
{
    if (at + 2 > table.size())
        Broken("a table ends too soon");
    // The casts matter where char is signed: a byte above 127 would otherwise be extended with
    // ones and spoil the upper bits.
    return std::uint32_t{static_cast<unsigned char>(table[at])} << 8 | static_cast<unsigned char>(table[at + 1]);
}

int S16(std::string_view table, std::size_t at)
{
    // Narrowing to 16 bits first brings the sign back: 0xFFFF becomes -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(table, at)));
}

std::uint32_t U32(std::string_view table, std::size_t at)
{
    return U16(table, at) << 16 | U16(table, at + 2);
}

void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value >> 8 & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// Overwrites four bytes that must already be there, unlike Put32, which appends.
void Set32(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
}

// The sum of a table's big-endian 32-bit words, the last one filled with zeros.
std::uint32_t Checksum(std::string_view data)
{
    // The sum is meant to wrap at 32 bits, as the font format defines it.
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < data.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i)
            word = word << 8 | (at + i < data.size() ? static_cast<unsigned char>(data[at + i]) : 0u);
        sum += word;
    }
    return sum;
}

std::string Required(const FontTables& tables, std::string_view tag)
{
    std::string table = tables(tag);
    if (table.empty())
        Broken("a table the font must have is missing");
    return table;
}

// Where each glyph's outline lies in glyf: numGlyphs + 1 offsets.
std::vector<std::uint32_t> GlyphOffsets(std::string_view head, std::string_view maxp, std::string_view loca)
{
    // The short form of loca stores half of each offset, so an entry of 0x0123 means byte 0x0246.
    // The extra last entry gives the last glyph an end as well.
    const bool longOffsets = S16(head, 50) != 0;
    const std::size_t count = U16(maxp, 4) + std::size_t{1};
    std::vector<std::uint32_t> offsets(count);
    for (std::size_t g = 0; g < count; ++g)
        offsets[g] = longOffsets ? U32(loca, 4 * g) : 2 * U16(loca, 2 * g);
    return offsets;
}

// Goes through the parts of a composite glyph's outline, handing each part's
// glyph number to `part`; returns where the parts end, and puts where the
// last part's flags stand into *lastFlags when given.
template <class Part>
std::size_t EndOfParts(std::string_view outline, Part part, std::size_t* lastFlags = nullptr)
{
    // Skips the contour count and the four bounds, two bytes each. The starting flags hold only
    // 0x20, "more parts follow", so that the first part is read.
    std::size_t at = 10;
    for (std::uint32_t flags = 0x20; flags & 0x20;) {
        if (lastFlags)
            *lastFlags = at;
        flags = U16(outline, at);
        part(static_cast<std::uint16_t>(U16(outline, at + 2)));
        // A part is its flags and glyph number, then two arguments as words or bytes, then a scale
        // of one, two or four values. Flags 0x0029 step over 4 + 4 + 2 = 10 bytes and go on to
        // another part.
        at += 4 + ((flags & 0x01) ? 4 : 2);
        at += (flags & 0x08) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
    }
    // The last part's arguments and scale are stepped over without being read, so U16 has not
    // checked them.
    if (at > outline.size())
        Broken("a composite glyph's parts run past its outline");
    return at;
}

// The glyphs asked for, the missing glyph 0, and the parts of every
// composite one among them.
std::set<std::uint16_t> WithParts(std::string_view glyf, const std::vector<std::uint32_t>& offsets,
                                  const std::set<std::uint16_t>& glyphs)
{
    std::set<std::uint16_t> all;
    std::vector<std::uint16_t> open(glyphs.begin(), glyphs.end());
    open.push_back(0);
    while (!open.empty()) {
        const std::uint16_t glyph = open.back();
        open.pop_back();
        // A failed insert means the glyph was dealt with before. This also ends the loop for
        // composites that name each other. Numbers beyond the font's glyphs are passed over.
        if (glyph + std::size_t{1} >= offsets.size() || !all.insert(glyph).second)
            continue;
        const std::uint32_t from = offsets[glyph], to = offsets[glyph + 1];
        if (to <= from)
            continue;  // no outline (a blank)
        if (to > glyf.size())
            Broken("a glyph lies outside its table");
        const std::string_view outline = glyf.substr(from, to - from);
        if (S16(outline, 0) >= 0)
            continue;  // a simple glyph
        // Parts join the open list instead of the result, so a part that is itself composite has
        // its own parts found too.
        EndOfParts(outline, [&](std::uint16_t part) { open.push_back(part); });
    }
    return all;
}

// The outline of a glyph without its hinting instructions: a simple glyph's
// instructions are left out (their length says 0), and a composite glyph's
// flag that instructions follow its parts is cleared with them.
void AppendWithoutInstructions(std::string& out, std::string_view outline)
{
    if (outline.empty())
        return;
    const int contours = S16(outline, 0);
    if (contours >= 0) {
        // The end points of the contours, two bytes each, follow the 10-byte header. With 2
        // contours the length stands at 14 and the instructions begin at 16.
        const std::size_t lengthAt = 10 + 2 * static_cast<std::size_t>(contours);
        const std::size_t instructions = U16(outline, lengthAt);
        if (lengthAt + 2 + instructions > outline.size())
            Broken("a glyph's instructions run past its outline");
        out.append(outline.substr(0, lengthAt));
        Put16(out, 0);
        out.append(outline.substr(lengthAt + 2 + instructions));
        return;
    }
    std::size_t lastFlags = 0;
    const std::size_t end = EndOfParts(outline, [](std::uint16_t) {}, &lastFlags);
    // lastFlags counts from the start of this outline, while out already holds earlier ones, so
    // their length is added. Flags are stored high byte first, which makes 0x0100 the bit 0x01 of
    // the first byte.
    const std::size_t at = out.size();
    out.append(outline.substr(0, end));
    out[at + lastFlags] = static_cast<char>(out[at + lastFlags] & ~0x01);  // WE_HAVE_INSTRUCTIONS (0x0100)
}

}  // namespace

TrueTypeMetrics MetricsOf(const FontTables& tables)
{
    const std::string head = Required(tables, "head");
    const std::string hhea = Required(tables, "hhea");
    const std::string post = tables("post");
    TrueTypeMetrics m;
    m.unitsPerEm = static_cast<int>(U16(head, 18));
    m.xMin = S16(head, 36);
    m.yMin = S16(head, 38);
    m.xMax = S16(head, 40);
    m.yMax = S16(head, 42);
    m.ascender = S16(hhea, 4);
    m.descender = S16(hhea, 6);
    // The post table may be missing or short; the two fields then keep the values that
    // TrueTypeMetrics starts with. The angle is a 16.16 fixed-point number: 0xFFF40000 gives -12.
    if (post.size() >= 12) {
        m.italicAngle = static_cast<std::int32_t>(U32(post, 4)) / 65536.0;
        m.underlineThickness = S16(post, 10);
    }
    if (m.unitsPerEm == 0)
        Broken("the font has no size of its em");
    return m;
}

std::string PostScriptNameOf(const FontTables& tables)
{
    const std::string names = tables("name");
    if (names.size() < 6)
        return {};
    const std::size_t count = U16(names, 2), strings = U16(names, 4);
    for (std::size_t i = 0; i < count; ++i) {
        // A 6-byte header comes before records of 12 bytes each. A record's text offset counts
        // from the start of the string storage, not of the table.
        const std::size_t record = 6 + 12 * i;
        if (record + 12 > names.size())
            break;
        const std::uint32_t platform = U16(names, record), id = U16(names, record + 6);
        const std::size_t length = U16(names, record + 8), at = strings + U16(names, record + 10);
        // Name 6 is the PostScript name. A record whose text runs past the table is passed over
        // rather than thrown on, and when none is usable the result is empty.
        if (id != 6 || at + length > names.size())
            continue;
        std::string name;
        if (platform == 1) {  // one byte a character
            name = names.substr(at, length);
        } else if (platform == 0 || platform == 3) {  // UTF-16, big-endian; the name is ASCII
            for (std::size_t k = 0; k + 1 < length; k += 2)
                name.push_back(static_cast<char>(U16(names, at + k) & 0x7F));
        }
        if (!name.empty())
            return name;
    }
    return {};
}

std::string SubsetTrueType(const FontTables& tables, const std::set<std::uint16_t>& glyphs)
{
    std::string head = Required(tables, "head");
    const std::string maxp = Required(tables, "maxp");
    const std::string glyf = Required(tables, "glyf");
    const std::vector<std::uint32_t> offsets = GlyphOffsets(head, maxp, Required(tables, "loca"));
    const std::set<std::uint16_t> kept = WithParts(glyf, offsets, glyphs);

    // glyf with the kept outlines only, each on a four-byte boundary; loca in
    // its long form.
    std::string subsetGlyf, loca;
    for (std::size_t g = 0; g + 1 < offsets.size(); ++g) {
        // Written for every glyph, kept or not, since a glyph's length is the next entry less its
        // own. If glyph 0 takes 30 bytes and glyph 1 is dropped, the entries run 0, 32, 32.
        Put32(loca, static_cast<std::uint32_t>(subsetGlyf.size()));
        if (!kept.count(static_cast<std::uint16_t>(g)) || offsets[g + 1] <= offsets[g])
            continue;
        AppendWithoutInstructions(subsetGlyf, std::string_view(glyf).substr(offsets[g], offsets[g + 1] - offsets[g]));
        subsetGlyf.resize((subsetGlyf.size() + 3) & ~std::size_t{3}, '\0');
    }
    Put32(loca, static_cast<std::uint32_t>(subsetGlyf.size()));
    // Marks loca as long, to match the Put32 entries above. GlyphOffsets has already read these
    // two bytes, so head is known to reach this far.
    head[50] = 0;
    head[51] = 1;
    Set32(head, 8, 0);  // the whole font's checksum goes here at the end

    struct Table {
        const char* tag;
        std::string data;
    };
    // Readers may search the directory by tag, so a table added here has to go in its sorted
    // place; capitals sort before small letters.
    std::vector<Table> out;  // in the order of their tags
    if (std::string os2 = tables("OS/2"); !os2.empty())
        out.push_back({"OS/2", std::move(os2)});
    out.push_back({"glyf", std::move(subsetGlyf)});
    out.push_back({"head", head});
    out.push_back({"hhea", Required(tables, "hhea")});
    out.push_back({"hmtx", Required(tables, "hmtx")});
    out.push_back({"loca", std::move(loca)});
    out.push_back({"maxp", maxp});
    if (std::string name = tables("name"); !name.empty())
        out.push_back({"name", std::move(name)});

    const std::uint32_t count = static_cast<std::uint32_t>(out.size());
    // Finds the largest power of two not above the count, for the directory's search fields. With
    // 7 tables, power is 4 and log2 is 2, and the fields are 64, 2 and 48.
    std::uint32_t power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    std::string font;
    Put32(font, 0x00010000);
    Put16(font, count);
    Put16(font, power * 16);
    Put16(font, log2);
    Put16(font, count * 16 - power * 16);
    // The data starts after the 12-byte header and a 16-byte record for each table: at byte 140
    // with 8 tables.
    std::size_t offset = 12 + 16 * std::size_t{count};
    for (const Table& table : out) {
        font.append(table.tag, 4);
        Put32(font, Checksum(table.data));
        Put32(font, static_cast<std::uint32_t>(offset));
        // The record holds the length without padding, while the offset moves on by the padded
        // one. That rounding must match the padding in the loop below, or the offsets would point
        // beside their tables.
        Put32(font, static_cast<std::uint32_t>(table.data.size()));
        offset += (table.data.size() + 3) & ~std::size_t{3};
    }
    std::size_t headAt = 0;
    for (const Table& table : out) {
        if (std::string_view(table.tag, 4) == "head")
            headAt = font.size();
        font.append(table.data);
        font.resize((font.size() + 3) & ~std::size_t{3}, '\0');
    }
    // Makes the words of the whole file add up to 0xB1B0AFBA, as the format asks. The sum is taken
    // while the field is still zero, and head's own checksum in the directory also stays the one
    // for a zero field.
    Set32(font, headAt + 8, 0xB1B0AFBAu - Checksum(font));
    return font;
}

}  // namespace fv
