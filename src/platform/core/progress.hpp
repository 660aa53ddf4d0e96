#pragma once
// How long work tells the user where it stands, and learns whether to go on.
// Work that can take long (composing sheets, sending a job, taking a day in)
// begins a stage, tells after each of its steps how many are done, and stops
// when the user has chosen Cancel: the step's report throws WorkCancelled, and
// the work's own clean-up on the way out leaves nothing half made. The window
// side shows the stages and turns the event loop between steps; work without
// a window reports to NoProgress(), which shows nothing and never stops.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace fv {

// Thrown out of long work when the user has chosen to stop it. It is no
// failure: the command ends without a message.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

// One stage of long work.
struct ProgressStage {
    // What is being done, as the user reads it; "{done}" and "{total}" stand
    // for the counts ("Composing sheet {done} of {total}").
    std::string text;
    // The steps of the stage; 0 when not known beforehand.
    std::uint64_t total = 0;
    // False for a stage that runs to its end once begun (stopping it would
    // leave something half made): Cancel waits for the next stage that may stop.
    bool mayStop = true;
};

class Progress {
public:
    virtual ~Progress() = default;
    // A stage begins.
    virtual void Begin(const ProgressStage& stage) = 0;
    // `done` of the stage's steps are done. Throws WorkCancelled when the user
    // has asked to stop and the stage may stop.
    virtual void Advance(std::uint64_t done) = 0;
    // The work rests (a window of its own takes over, or a burst of work is
    // over): nothing is shown of it until the next stage begins.
    virtual void Pause() = 0;
};

// Shows nothing and never stops.
Progress& NoProgress();

// A count with a comma between thousands: 2336 -> "2,336".
std::string GroupedCount(std::uint64_t n);
// The stage's text with its counts filled in; done is shown at most as total
// when the total is known.
std::string StageText(const ProgressStage& stage, std::uint64_t done);

}  // namespace fv
