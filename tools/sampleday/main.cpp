// make-sample-day: writes the sample race day for demonstrations and tests.
//
//   make-sample-day BASEFOLDER [--seed N] [--day N] [--reissue]   writes BASEFOLDER/Data/Furlview.DAT
//   make-sample-day --text FILE [--seed N] [--day N] [--reissue]  writes the day's unscrambled text
// (--reissue: the first A report issued again, corrected, at the end of the day)
//   make-sample-day --embedded FOLDER                 writes the embedded texts A X E B Z
#include "platform/core/files.hpp"
#include "sampleday/sample_day.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: make-sample-day BASEFOLDER [--seed N] [--day N] [--reissue]\n"
                 "       make-sample-day --text FILE [--seed N] [--day N] [--reissue]\n"
                 "       make-sample-day --embedded FOLDER\n");
    return 2;
}

// Accepts text only if all of it is a decimal number up to max: "12x" fails because end stops at
// the x, and "" because end stays at text. errno is cleared first since strtoul sets it on
// overflow but never resets it. A leading '-' is refused because strtoul would wrap the value
// round instead of failing.
bool ParseNumber(const char* text, unsigned long max, unsigned long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoul(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-' && value <= max;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    fv::OutFile file(path, fv::OutFile::Replace::Atomically);
    file.Write(bytes);
    file.Commit();
}

// Callers join folder and file name by plain concatenation, so the slash must be there. The empty
// test comes first because back() on an empty string is undefined.
std::string AsFolder(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

int main(int argc, char** argv)
{
    fv::sampleday::Options options;
    std::string target, textFile, embeddedFolder;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        unsigned long value = 0;
        if ((arg == "--seed" || arg == "--day") && i + 1 < argc) {
            // Stepping i here takes the value out of the loop, so in the message arg is still the
            // option and argv[i] the refused value. The day is limited to 16 bits because it is
            // stored in an unsigned short.
            if (!ParseNumber(argv[++i], arg == "--seed" ? 0xFFFFFFFFul : 0xFFFFul, value)) {
                std::fprintf(stderr, "make-sample-day: %s needs a number, not \"%s\"\n", arg.c_str(), argv[i]);
                return 2;
            }
            if (arg == "--seed")
                options.seed = unsigned(value);
            else
                options.dayNumber = static_cast<unsigned short>(value);
        } else if (arg == "--reissue") {
            options.reissue = true;
        } else if (arg == "--text" && i + 1 < argc) {
            textFile = argv[++i];
        } else if (arg == "--embedded" && i + 1 < argc) {
            embeddedFolder = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && target.empty()) {
            target = arg;
        } else {
            // Reached by an unknown option, by an option that stands last without its value, and
            // by a second bare folder name.
            return Usage();
        }
    }
    // Exactly one kind of output must be chosen: a BASEFOLDER together with --text counts 2 and
    // ends in the usage text.
    if (int(!target.empty()) + int(!textFile.empty()) + int(!embeddedFolder.empty()) != 1)
        return Usage();

    try {
        if (!textFile.empty()) {
            WriteBytes(textFile, fv::sampleday::MakeDayText(options));
        } else if (!embeddedFolder.empty()) {
            std::string folder = AsFolder(embeddedFolder);
            for (const std::string& name : fv::sampleday::EmbeddedTextNames())
                WriteBytes(folder + name, fv::sampleday::EmbeddedText(name));
        } else {
            fv::sampleday::WriteSampleDay(AsFolder(target), options);
        }
    } catch (const std::exception& e) {
        // A failure while making or writing the output ends with 1, a wrong command line with 2.
        std::fprintf(stderr, "make-sample-day: %s\n", e.what());
        return 1;
    }
    return 0;
}
