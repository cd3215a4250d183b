#pragma once

#include <cstdint>
#include <memory>

namespace quantelo {

class ISpreadLevel;
class Instrument;

// Where bars find the level that a named spread plan applies to an
// instrument (a time frame that names a plan shows that plan's prices). A
// series reads its session's from its environment (the session's current
// spread plan store); tests hand their own. Safe from any thread.
class PlanSpreadLevelSource {
public:
    virtual ~PlanSpreadLevelSource() = default;
    // The level of the plan for the instrument; nullptr when there is none.
    // -1 stands for no plan.
    virtual std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument& instrument,
                                                            std::int64_t planID) const = 0;
};

} // namespace quantelo
