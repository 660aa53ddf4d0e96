#pragma once
// The program's identity towards the desktop, set once the application
// exists and before any window: its name and version, the name users see in
// title bars, task switchers and message boxes, the desktop entry the window
// system matches its windows to, and its window icon.

namespace fv {

void SetApplicationIdentity();

}  // namespace fv
