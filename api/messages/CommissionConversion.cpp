#include "messages/CommissionConversion.h"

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

} // namespace

std::shared_ptr<const CommissionConversion> CommissionConversion::none() {
    static const auto conversion = std::make_shared<const NoConversion>();
    return conversion;
}

} // namespace quantelo
