#pragma once
// A progress that keeps what long work told it (each stage with the counts
// it reached) and, when asked, stops the work at a chosen step the way the
// user's Cancel does.
#include "platform/core/progress.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fv {

class RecordingProgress : public Progress {
public:
    struct Stage {
        ProgressStage stage;
        std::vector<std::uint64_t> advances;
    };
    std::vector<Stage> stages;
    int pauses = 0;

    // Stops the work at the nth advance (counted from 1) of the first stage
    // whose text begins with `prefix`, if that stage may stop.
    void CancelAt(std::string prefix, std::size_t nth)
    {
        cancelPrefix_ = std::move(prefix);
        cancelNth_ = nth;
    }
    bool cancelled = false;

    void Begin(const ProgressStage& stage) override { stages.push_back({stage, {}}); }
    void Advance(std::uint64_t done) override
    {
        if (stages.empty())
            stages.push_back({{"(no stage)"}, {}});
        Stage& current = stages.back();
        current.advances.push_back(done);
        if (!cancelPrefix_.empty() && current.stage.text.rfind(cancelPrefix_, 0) == 0 &&
            current.advances.size() == cancelNth_ && current.stage.mayStop) {
            cancelled = true;
            throw WorkCancelled();
        }
    }
    void Pause() override { ++pauses; }

    // The first stage whose text begins with prefix; null when there is none.
    const Stage* Find(const std::string& prefix) const
    {
        for (const Stage& s : stages)
            if (s.stage.text.rfind(prefix, 0) == 0)
                return &s;
        return nullptr;
    }

private:
    std::string cancelPrefix_;
    std::size_t cancelNth_ = 0;
};

}  // namespace fv
