#include "messages/CommissionConversion.h"

#include "foundation/concurrency/InstalledObject.h"

#include <limits>

namespace quantelo {

namespace {

class NoConversion final : public CommissionConversion {
public:
    std::string assetName(std::int64_t) const override { return {}; }
    double crossRate(const std::optional<std::string>&, const std::optional<std::string>&) const override {
        return std::numeric_limits<double>::quiet_NaN();
    }
};

// Never destroyed: margins may be read on a library queue while the process exits.
InstalledObject<const CommissionConversion>& commissionConversionSlot() {
    static auto* installed =
        new InstalledObject<const CommissionConversion>(std::make_shared<NoConversion>());
    return *installed;
}

} // namespace

std::shared_ptr<const CommissionConversion> CommissionConversion::installed() {
    return commissionConversionSlot().get();
}

std::shared_ptr<const CommissionConversion>
CommissionConversion::install(std::shared_ptr<const CommissionConversion> conversion) {
    return commissionConversionSlot().exchange(std::move(conversion));
}

} // namespace quantelo
