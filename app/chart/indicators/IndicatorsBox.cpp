#include "chart/indicators/IndicatorsBox.h"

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
#include "chart/indicators/SARIndicator.h"
#include "chart/indicators/SDIndicator.h"
#include "chart/indicators/SMAIndicator.h"
#include "chart/indicators/SMMAIndicator.h"
#include "chart/indicators/SlowStochasticIndicator.h"
#include "chart/indicators/VWAPIndicator.h"
#include "chart/indicators/ZZIndicator.h"

#include <algorithm>
#include <map>

namespace quantelo {

namespace {

using Maker = std::function<std::shared_ptr<BaseIndicator>(PropertyManager*)>;

template <class T>
Maker maker() {
    return [](PropertyManager* manager) -> std::shared_ptr<BaseIndicator> {
        return BaseIndicator::make<T>(manager);
    };
}

// Every class the lookup can make, by name key ("indicators.name.ZZ"
// included, though the catalogue does not offer it).
const std::map<std::string, Maker>& classes() {
    static const std::map<std::string, Maker> table{
        {"indicators.name.SMA", maker<SMAIndicator>()},
        {"indicators.name.MMA", maker<MMAIndicator>()},
        {"indicators.name.LWMA", maker<LWMAIndicator>()},
        {"indicators.name.EMA", maker<EMAIndicator>()},
        {"indicators.name.SMMA", maker<SMMAIndicator>()},
        {"indicators.name.BB", maker<BBIndicator>()},
        {"indicators.name.BBF", maker<BBFIndicator>()},
        {"indicators.name.Channel", maker<ChannelIndicator>()},
        {"indicators.name.VWAP", maker<VWAPIndicator>()},
        {"indicators.name.ICH", maker<ICHIndicator>()},
        {"indicators.name.SAR", maker<SARIndicator>()},
        {"indicators.name.ZZ", maker<ZZIndicator>()},
        {"indicators.name.RSI", maker<RSIIndicator>()},
        {"indicators.name.CCI", maker<CCIIndicator>()},
        {"indicators.name.CMO", maker<CMOIndicator>()},
        {"indicators.name.ROC", maker<ROCIndicator>()},
        {"indicators.name.Momentum", maker<MomentumIndicator>()},
        {"indicators.name.MACD", maker<MACDIndicator>()},
        {"indicators.name.SlowStochastic", maker<SlowStochasticIndicator>()},
        {"indicators.name.Aroon", maker<AroonIndicator>()},
        {"indicators.name.ADX", maker<ADXIndicator>()},
        {"indicators.name.ATR", maker<ATRIndicator>()},
        {"indicators.name.SD", maker<SDIndicator>()},
        {"indicators.name.MFI", maker<MFIIndicator>()},
        {"indicators.name.OBV", maker<OBVIndicator>()},
        {"indicators.name.PVI", maker<PVIIndicator>()},
    };
    return table;
}

} // namespace

const std::vector<std::string>& IndicatorsBox::catalogueKeys() {
    static const std::vector<std::string> keys{"indicators.name.BB",
                                               "indicators.name.BBF",
                                               "indicators.name.Channel",
                                               "indicators.name.SMA",
                                               "indicators.name.MMA",
                                               "indicators.name.LWMA",
                                               "indicators.name.EMA",
                                               "indicators.name.SMMA",
                                               "indicators.name.ICH",
                                               "indicators.name.SAR",
                                               "indicators.name.MACD",
                                               "indicators.name.CCI",
                                               "indicators.name.ATR",
                                               "indicators.name.CMO",
                                               "indicators.name.SD",
                                               "indicators.name.PVI",
                                               "indicators.name.OBV",
                                               "indicators.name.VWAP",
                                               "indicators.name.Aroon",
                                               "indicators.name.RSI",
                                               "indicators.name.ROC",
                                               "indicators.name.MFI",
                                               "indicators.name.Momentum",
                                               "indicators.name.ADX",
                                               "indicators.name.SlowStochastic"};
    return keys;
}

std::vector<std::string> IndicatorsBox::availableIndicatorKeys(const std::vector<std::string>& forbidden) {
    std::vector<std::string> keys = catalogueKeys();
    for (const std::string& key : forbidden) {
        const auto found = std::find(keys.begin(), keys.end(), key);
        if (found != keys.end()) {
            keys.erase(found);
        }
    }
    return keys;
}

std::optional<EIndicatorType> IndicatorsBox::groupOfKey(const std::string& key) {
    using enum EIndicatorType;
    static const std::map<std::string, EIndicatorType> groups{
        {"indicators.name.BB", channels},
        {"indicators.name.BBF", channels},
        {"indicators.name.Channel", channels},
        {"indicators.name.SMA", movingAvarages},
        {"indicators.name.MMA", movingAvarages},
        {"indicators.name.LWMA", movingAvarages},
        {"indicators.name.EMA", movingAvarages},
        {"indicators.name.SMMA", movingAvarages},
        {"indicators.name.ICH", trend},
        {"indicators.name.SAR", trend},
        {"indicators.name.MACD", oscilators},
        {"indicators.name.CCI", oscilators},
        {"indicators.name.ATR", volatility},
        {"indicators.name.CMO", oscilators},
        {"indicators.name.SD", volatility},
        {"indicators.name.PVI", volume},
        {"indicators.name.OBV", volume},
        {"indicators.name.VWAP", volume},
        {"indicators.name.Aroon", oscilators},
        {"indicators.name.RSI", oscilators},
        {"indicators.name.ROC", oscilators},
        {"indicators.name.MFI", volume},
        {"indicators.name.Momentum", oscilators},
        {"indicators.name.ADX", trend},
        {"indicators.name.SlowStochastic", oscilators},
        {"indicators.name.ZZ", trend},
    };
    const auto found = groups.find(key);
    return found != groups.end() ? std::optional(found->second) : std::nullopt;
}

std::string IndicatorsBox::descriptionKeyOf(const std::string& nameKey) {
    const std::string prefix = "indicators.name.";
    return "indicators.description." +
           (nameKey.rfind(prefix, 0) == 0 ? nameKey.substr(prefix.size()) : nameKey);
}

bool IndicatorsBox::canCreate(const std::string& key) { return classes().count(key) != 0; }

std::shared_ptr<BaseIndicator> IndicatorsBox::createIndicator(const std::string& key,
                                                              PropertyManager* manager) {
    const auto found = classes().find(key);
    return found != classes().end() ? found->second(manager) : nullptr;
}

std::vector<std::shared_ptr<BaseIndicator>>
IndicatorsBox::createAllIndicators(const std::vector<std::string>& forbidden, PropertyManager* manager) {
    std::vector<std::shared_ptr<BaseIndicator>> made;
    for (const std::string& key : availableIndicatorKeys(forbidden)) {
        if (std::shared_ptr<BaseIndicator> indicator = createIndicator(key, manager)) {
            made.push_back(std::move(indicator));
        }
    }
    return made;
}

} // namespace quantelo
