/*
 * Keeps one process-wide source of plan levels, which starts as one that knows no plan.
 */
#include "history/bars/PlanSpreadLevelSource.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class NoPlanSpreadLevels final : public PlanSpreadLevelSource {
public:
    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&, std::int64_t) const override {
        return nullptr;
    }
};

// The local static is built on the first call, in a thread-safe way, so the slot is ready even
// when another static object's constructor asks for it before main.
InstalledObject<const PlanSpreadLevelSource>& planSpreadLevelSourceSlot() {
    static InstalledObject<const PlanSpreadLevelSource> object(std::make_shared<NoPlanSpreadLevels>());
    return object;
}

} // namespace

std::shared_ptr<const PlanSpreadLevelSource> PlanSpreadLevelSource::installed() {
    return planSpreadLevelSourceSlot().get();
}

void PlanSpreadLevelSource::install(std::shared_ptr<const PlanSpreadLevelSource> source) {
    planSpreadLevelSourceSlot().install(std::move(source));
}

} // namespace quantelo
