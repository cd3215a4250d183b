/*
 * Keeps one process-wide source of spread levels, which installed() reads and install() replaces.
 * Until a source is installed, the slot holds one that answers every instrument and account with
 * no level.
 */
#include "instruments/SpreadLevelSource.h"

#include "foundation/concurrency/InstalledObject.h"

namespace quantelo {

namespace {

class NoSpreadLevels final : public SpreadLevelSource {
public:
    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&, std::int64_t) const override {
        return nullptr;
    }
};

// Built on first use, which avoids depending on the order of static initialization.
InstalledObject<const SpreadLevelSource>& spreadLevelSourceSlot() {
    static InstalledObject<const SpreadLevelSource> object(std::make_shared<NoSpreadLevels>());
    return object;
}

} // namespace

std::shared_ptr<const SpreadLevelSource> SpreadLevelSource::installed() {
    return spreadLevelSourceSlot().get();
}

void SpreadLevelSource::install(std::shared_ptr<const SpreadLevelSource> source) {
    spreadLevelSourceSlot().install(std::move(source));
}

} // namespace quantelo
