#pragma once
// The guard around every event handler: a step that throws has its text shown
// in a message box, the rest of that event is skipped, and the program goes on.
#include "platform/widgets/dialogs.hpp"

#include <exception>
#include <new>

namespace fv {

// Runs the handler body; returns false when it failed (and the message was shown).
template <class Body>
bool Guarded(QWidget* parent, Body&& body)
{
    try {
        body();
        return true;
    } catch (const std::bad_alloc&) {
        ShowMessage(parent, "Out of memory.");
    } catch (const std::exception& e) {
        ShowMessage(parent, e.what());
    }
    return false;
}

}  // namespace fv
