#pragma once
// The session's request to end the program (a stop signal), noted where any
// long wait can see it: a wait for the print scheduler gives up within a
// second of it, so the window can close the normal way.
namespace fv {

// Notes the request; safe to call from a signal handler.
void NoteStopRequest();
bool StopRequested();

}  // namespace fv
