// The PCL page painter. On any stream: it reads the stream or refuses it with
// an offset inside it, and paints what it read as one document of one page a
// sheet, every text run drawn once. On a print file of any bytes composed in
// any PCL layout: the stream is one the painter reads whole (the composer
// writes nothing else), and no report byte in it is one a printer acts on.
#include "fuzz_support.hpp"
#include "printing/pcl_composer.hpp"
#include "printing/pcl_painter.hpp"
#include "support/recording_canvas.hpp"

#include <filesystem>

using namespace fv;

namespace {

void CheckPainted(const PclJob& job)
{
    RecordingCanvas canvas;
    PaintPclJob(job, canvas);
    std::size_t begins = 0, pages = 0, ends = 0, texts = 0, runs = 0;
    for (const CanvasCall& call : canvas.calls) {
        begins += call.kind == CanvasCall::Begin;
        pages += call.kind == CanvasCall::NewPage;
        ends += call.kind == CanvasCall::End;
        texts += call.kind == CanvasCall::Text;
    }
    for (const PclSheet& sheet : job.sheets)
        runs += sheet.runs.size();
    FV_FUZZ_CHECK(begins == (job.sheets.empty() ? 0u : 1u) && ends == begins);
    FV_FUZZ_CHECK(pages + begins == job.sheets.size());
    FV_FUZZ_CHECK(texts == runs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        try {
            CheckPainted(ReadPclJob(bytes));
        } catch (const PclStreamError& e) {
            FV_FUZZ_CHECK(e.offset() <= bytes.size());
        }
        return 0;
    }
    const std::string& base = fuzz::Base();
    std::filesystem::remove(base + "Furlview.PCL");
    fuzz::WriteBytes(base + "Furlview.PRN", bytes);
    ComposePCL(base, "Furlview.PRN", fuzz::LayoutLetter(static_cast<std::uint8_t>(data[0] >> 1), false), data[0] & 0x10, data[0] & 0x20);
    PclJob job;
    try {
        job = ReadPclFile(base + "Furlview.PCL");
    } catch (const PclStreamError& e) {
        std::fprintf(stderr, "the painter refused the composer's stream at %zu: %s\n", e.offset(), e.what());
        std::abort();
    }
    for (const PclSheet& sheet : job.sheets)
        for (const PclTextRun& run : sheet.runs)
            for (char c : run.text)
                FV_FUZZ_CHECK(c != 0x1B && c != 0x0E && c != 0x0F && c != 0x08 && c != 0x09);
    CheckPainted(job);
    return 0;
}
