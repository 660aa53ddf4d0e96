#pragma once
// The session's request to end the program (a stop signal), noted where any
// long wait can see it: a wait for the print scheduler gives up within a
// second of it, so the window can close the normal way.
namespace fv {

// Notes the request; safe to call from a signal handler.
void NoteStopRequest();
bool StopRequested();

// Calls `handler` (which must be safe in a signal handler) on each request to
// end the program: SIGTERM (a session's or a timer's manager), SIGINT (Ctrl+C
// in a shell) and SIGHUP; on Windows a console's Ctrl+C and Ctrl+Break (as
// SIGINT) and its closing or the session's end (as SIGTERM). With
// `secondEndsAtOnce`, a second request after the first ends the process at
// once, as if nobody caught it.
void OnStopSignals(void (*handler)(int), bool secondEndsAtOnce);

}  // namespace fv
