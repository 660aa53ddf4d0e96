#pragma once
// The guard around every event handler: a step that throws has its text shown
// in a message box, the rest of that event is skipped, and the program goes on.
#include "platform/core/progress.hpp"
#include "platform/widgets/dialogs.hpp"

#include <QObject>
#include <QWidget>

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

namespace fv {

// Runs the handler body; returns false when it failed (and the message was
// shown) or was cancelled by the user (which is no failure: nothing is shown).
template <class Body>
bool Guarded(QWidget* parent, Body&& body)
{
    try {
        body();
        return true;
    } catch (const WorkCancelled&) {
    } catch (const std::bad_alloc&) {
        ShowMessage(parent, "Out of memory.");
    } catch (const std::exception& e) {
        ShowMessage(parent, e.what());
    }
    return false;
}

// Connects a signal to an event handler that runs through the guard of
// `window`; the connection goes when `owner` does. The handler takes the
// signal's arguments, or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* owner, QWidget* window, Handler handler)
{
    return QObject::connect(sender, signal, owner, [window, handler](auto&&... args) {
        Guarded(window, [&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    });
}

// The same, the window owning the connection.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QWidget* window, Handler handler)
{
    return ConnectGuarded(sender, signal, window, window, std::move(handler));
}

}  // namespace fv
