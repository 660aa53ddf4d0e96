// The driver composer on any print file in every mode, drawing on the
// recording canvas: one document at most, begun before anything is drawn and
// ended (never aborted) once; every row drawn on a sheet, in plain ASCII.
#include "fuzz_support.hpp"
#include "printing/win_composer.hpp"
#include "support/recording_canvas.hpp"

using namespace fv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string& base = fuzz::Base();
    const char letter = fuzz::LayoutLetter(data[0]);
    fuzz::WriteBytes(base + "Furlview.PRN", fuzz::AsText(data + 1, size - 1));
    RecordingCanvas canvas;
    ComposeWIN(base, "furlview.prn", letter, canvas);
    int begun = 0, ended = 0;
    for (const CanvasCall& call : canvas.calls) {
        if (call.kind == CanvasCall::Begin)
            ++begun;
        else if (call.kind == CanvasCall::End)
            ++ended;
        FV_FUZZ_CHECK(call.kind != CanvasCall::Abort);
        if (call.kind == CanvasCall::Text) {
            FV_FUZZ_CHECK(begun == 1 && ended == 0);
            for (unsigned char c : call.text)
                FV_FUZZ_CHECK(c < 0x80);
        }
    }
    FV_FUZZ_CHECK(begun == ended && begun <= 1);
    if (letter == 'K')
        FV_FUZZ_CHECK(canvas.calls.empty() || begun == 0);
    return 0;
}
