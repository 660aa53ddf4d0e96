#include "printing/forms/job_follower.hpp"

#include "platform/cups/job_watch.hpp"

#include <QMetaObject>

#include <utility>

namespace fv {

JobFollower::JobFollower(FollowedJob job, Sink sink, QObject* parent)
    : QObject(parent), job_(std::move(job)), sink_(std::move(sink)), status_(SentStatus(job_)),
      watch_(std::make_unique<JobWatch>(job_.job))
{
    watch_->FollowOnItsOwnThread([this, followed = job_](const JobLook& look) {
        // Handed to the window's thread; a look posted while the follower
        // goes is dropped with it.
        QMetaObject::invokeMethod(this, [this, look] { Tell(look); }, Qt::QueuedConnection);
        return !StatusOf(followed, look).Ended();
    });
}

JobFollower::~JobFollower()
{
    // The watch's thread ends before the object it posts to.
    watch_.reset();
}

void JobFollower::Tell(const JobLook& look)
{
    JobStatus status = StatusOf(job_, look);
    if (status == status_)
        return;
    status_ = std::move(status);
    if (sink_)
        sink_(status_);
}

}  // namespace fv
