#pragma once
// A print job of the window followed on the scheduler until it ends, without
// holding the window: the watch looks on a thread of its own (at most once a
// second, each look with the scheduler calls' short time limits), and what it
// sees comes back to the window's thread as the job's status, for the sink
// that shows it. Nothing of the job changes on the scheduler: a follower that
// goes (the window closes) leaves the job there, waiting or printing.
#include "printing/job_status.hpp"

#include <QObject>

#include <functional>
#include <memory>

namespace fv {

class JobWatch;

class JobFollower : public QObject {
    Q_OBJECT
public:
    using Sink = std::function<void(const JobStatus&)>;

    // Follows `job` (which the scheduler took: its id is not 0) and tells
    // `sink`, on the calling thread, each status that differs from the one
    // before, the last one when the job ends.
    JobFollower(FollowedJob job, Sink sink, QObject* parent = nullptr);
    // Stops following, within a quarter second of a look under way.
    ~JobFollower() override;

    const FollowedJob& job() const { return job_; }
    // Where the job is as last seen: "sent" before the first look.
    const JobStatus& status() const { return status_; }

private:
    void Tell(const JobLook& look);

    FollowedJob job_;
    Sink sink_;
    JobStatus status_;
    std::unique_ptr<JobWatch> watch_;
};

}  // namespace fv
