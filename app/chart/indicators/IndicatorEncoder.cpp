#include "chart/indicators/IndicatorEncoder.h"

#include "chart/core/ClassRecordJson.h"
#include "chart/indicators/BaseIndicator.h"

namespace quantelo {

std::map<std::string, IndicatorEncoder::Factory>& IndicatorEncoder::registry() {
    static std::map<std::string, Factory> classes;
    return classes;
}

nlohmann::ordered_json IndicatorEncoder::toJson() const {
    return classrecord::toJson(indicator, unknown, registry(), "indicator");
}

IndicatorEncoder IndicatorEncoder::fromJson(const nlohmann::ordered_json& json) {
    IndicatorEncoder record;
    classrecord::fromJson(json, registry(), "indicator", "an indicator record", record.indicator,
                          record.unknown);
    return record;
}

} // namespace quantelo
