#pragma once
// A connection to the print scheduler that CUPS_SERVER (or the system's
// set-up) names, closed when it goes out of scope. Making one also makes sure
// printing never asks for a password on a terminal: a scheduler that wants one
// simply refuses, which the callers treat like any other refusal.
//
// No wait for the scheduler is unbounded: connecting gives up after
// kSchedulerConnectMs, and every wait for an answer or for room to send gives
// up once the time limit that the last Arm() set has passed, or within a
// second of a stop request, so a scheduler that does not answer never holds
// the window.
#include "platform/cups/scheduler_address.hpp"

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <string>

namespace fv {

inline constexpr int kSchedulerConnectMs = 3000;
inline constexpr std::chrono::seconds kSchedulerAnswerLimit{5};

class CupsConnection {
public:
    // A connection to the scheduler of the calling thread.
    CupsConnection();
    // A connection to the scheduler at `address`; while `stop` (if given) is
    // set, every wait gives up as it does on a stop request.
    explicit CupsConnection(const SchedulerAddress& address, const std::atomic<bool>* stop = nullptr);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // The open connection, or null when the scheduler cannot be reached.
    http_t* get() const { return http_; }
    // Starts the time limit of the next scheduler call (made at connecting).
    void Arm(std::chrono::seconds limit = kSchedulerAnswerLimit);
    // Whether the scheduler answers a small request within the time limit.
    // The printing library's own look-ups of printers wait as long as a
    // scheduler takes, reconnecting when a wait is given up: they are made
    // only on a connection whose scheduler answers.
    bool Answers();
    // Whether the last call ended because its time ran out or a stop was asked for.
    bool GaveUp() const { return gaveUp_; }

    // The scheduler a connection goes to, as the user may name it: its
    // socket's path, or "host:port".
    static std::string SchedulerName();
    // Whether the user named the scheduler (CUPS_SERVER): one there that
    // cannot be reached is one that does not answer, not a machine without
    // printing.
    static bool SchedulerNamed();

private:
    static int KeepWaiting(http_t* http, void* self);
    bool StopAsked() const;
    const std::atomic<bool>* stop_;
    http_t* http_;
    std::chrono::steady_clock::time_point deadline_;
    bool gaveUp_ = false;
};

}  // namespace fv
