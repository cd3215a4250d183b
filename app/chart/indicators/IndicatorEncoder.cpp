#include "chart/indicators/IndicatorEncoder.h"

#include "chart/core/ClassRecordJson.h"
#include "chart/indicators/ADXIndicator.h"
#include "chart/indicators/ATRIndicator.h"
#include "chart/indicators/AroonIndicator.h"
#include "chart/indicators/BBFIndicator.h"
#include "chart/indicators/BBIndicator.h"
#include "chart/indicators/CCIIndicator.h"
#include "chart/indicators/CMOIndicator.h"
#include "chart/indicators/ChannelIndicator.h"
#include "chart/indicators/EMAIndicator.h"
#include "chart/indicators/ICHIndicator.h"
#include "chart/indicators/LWMAIndicator.h"
#include "chart/indicators/MACDIndicator.h"
#include "chart/indicators/MFIIndicator.h"
#include "chart/indicators/MMAIndicator.h"
#include "chart/indicators/MomentumIndicator.h"
#include "chart/indicators/OBVIndicator.h"
#include "chart/indicators/PVIIndicator.h"
#include "chart/indicators/ROCIndicator.h"
#include "chart/indicators/RSIIndicator.h"
#include "chart/indicators/RegressionIndicator.h"
#include "chart/indicators/SARIndicator.h"
#include "chart/indicators/SDIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/SMMAIndicator.h"
#include "chart/indicators/SlowStochasticIndicator.h"
#include "chart/indicators/VWAPIndicator.h"
#include "chart/indicators/ZZIndicator.h"

namespace quantelo {

namespace {

template <class T>
IndicatorEncoder::Factory reader() {
    return [](const nlohmann::ordered_json& form) -> std::shared_ptr<BaseIndicator> {
        return BaseIndicator::decoded<T>(form);
    };
}

} // namespace

const std::array<std::string_view, 27>& IndicatorEncoder::classNames() {
    static constexpr std::array<std::string_view, 27> names{
        "VWAPIndicator",    "PVIIndicator",           "OBVIndicator",        "MFIIndicator",   "ATRIndicator",
        "SDIndicator",      "ICHIndicator",           "SARIndicator",        "ZZIndicator",    "ADXIndicator",
        "CMOIndicator",     "CCIIndicator",           "MACDIndicator",       "AroonIndicator", "RSIIndicator",
        "ROCIndicator",     "MomentumIndicator",      "EMAIndicator",        "LWMAIndicator",  "MMAIndicator",
        "SMAIndicator",     "SMMAIndicator",          "RegressionIndicator", "BBIndicator",    "BBFIndicator",
        "ChannelIndicator", "SlowStochasticIndicator"};
    return names;
}

std::map<std::string, IndicatorEncoder::Factory>& IndicatorEncoder::registry() {
    static std::map<std::string, Factory> classes{
        {"EMAIndicator", reader<EMAIndicator>()},
        {"LWMAIndicator", reader<LWMAIndicator>()},
        {"MMAIndicator", reader<MMAIndicator>()},
        {"SMAIndicator", reader<SMAIndicator>()},
        {"SMMAIndicator", reader<SMMAIndicator>()},
        {"BBIndicator", reader<BBIndicator>()},
        {"BBFIndicator", reader<BBFIndicator>()},
        {"ChannelIndicator", reader<ChannelIndicator>()},
        {"RegressionIndicator", reader<RegressionIndicator>()},
        {"VWAPIndicator", reader<VWAPIndicator>()},
        {"ICHIndicator", reader<ICHIndicator>()},
        {"SARIndicator", reader<SARIndicator>()},
        {"ZZIndicator", reader<ZZIndicator>()},
        {"RSIIndicator", reader<RSIIndicator>()},
        {"CCIIndicator", reader<CCIIndicator>()},
        {"CMOIndicator", reader<CMOIndicator>()},
        {"ROCIndicator", reader<ROCIndicator>()},
        {"MomentumIndicator", reader<MomentumIndicator>()},
        {"MACDIndicator", reader<MACDIndicator>()},
        {"SlowStochasticIndicator", reader<SlowStochasticIndicator>()},
        {"AroonIndicator", reader<AroonIndicator>()},
        {"ADXIndicator", reader<ADXIndicator>()},
        {"ATRIndicator", reader<ATRIndicator>()},
        {"SDIndicator", reader<SDIndicator>()},
        {"MFIIndicator", reader<MFIIndicator>()},
        {"OBVIndicator", reader<OBVIndicator>()},
        {"PVIIndicator", reader<PVIIndicator>()},
    };
    return classes;
}

nlohmann::ordered_json IndicatorEncoder::toJson() const {
    return classrecord::toJson(indicator, unknown, registry(), "indicator");
}

IndicatorEncoder IndicatorEncoder::fromJson(const nlohmann::ordered_json& json) {
    // An empty record names no indicator either: it is as malformed as one
    // without its type (a save writes none).
    if (json.is_object() && !json.contains("type")) {
        throw nlohmann::ordered_json::out_of_range::create(403, "an indicator record has no \"type\"", &json);
    }
    IndicatorEncoder record;
    classrecord::fromJson(json, registry(), "indicator", "an indicator record", record.indicator,
                          record.unknown);
    return record;
}

} // namespace quantelo
