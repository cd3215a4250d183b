/*
 * Keeps one process-wide source of risk-plan entries, which installed() reads and install()
 * replaces. The slot starts with a source that has no entries, so symbols can ask before a real
 * one is installed.
 */
#include "instruments/RiskPlanSource.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class NoRiskPlans final : public RiskPlanSource {
public:
    std::int64_t riskPlanUpdate() const override { return -1; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override { return {}; }
};

// Built on the first call, so code running during static initialization can already use it.
InstalledObject<const RiskPlanSource>& riskPlanSourceSlot() {
    static InstalledObject<const RiskPlanSource> object(std::make_shared<NoRiskPlans>());
    return object;
}

} // namespace

std::shared_ptr<const RiskPlanSource> RiskPlanSource::installed() { return riskPlanSourceSlot().get(); }

void RiskPlanSource::install(std::shared_ptr<const RiskPlanSource> source) {
    riskPlanSourceSlot().install(std::move(source));
}

} // namespace quantelo
