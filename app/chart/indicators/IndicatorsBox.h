#pragma once

#include "chart/indicators/EIndicatorType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class BaseIndicator;
class PropertyManager;

// The catalogue of indicators the user can add: their name keys in catalogue
// order, less those the branding forbids, and new indicators made from a
// key. Keeps no state; every call makes new indicators the caller owns.
// Main thread (indicators read the palette and their class's settings).
class IndicatorsBox {
public:
    // The 25 keys the catalogue offers, in order.
    static const std::vector<std::string>& catalogueKeys();
    // The catalogue less each forbidden key's first match (exact text).
    static std::vector<std::string> availableIndicatorKeys(const std::vector<std::string>& forbidden);
    // A new indicator of the key's class (exact, case-sensitive), made with
    // its lines and class defaults; none for a key of no built class.
    static std::shared_ptr<BaseIndicator> createIndicator(const std::string& key,
                                                          PropertyManager* manager = nullptr);
    // One new indicator per available key that yields one, in order (the
    // caller passes the branding's forbidden list).
    static std::vector<std::shared_ptr<BaseIndicator>>
    createAllIndicators(const std::vector<std::string>& forbidden, PropertyManager* manager = nullptr);
    // The catalogue group of a name key's class (all 26 keys); none for
    // another key. Any thread.
    static std::optional<EIndicatorType> groupOfKey(const std::string& key);
    // "indicators.description." + the code of a name key.
    static std::string descriptionKeyOf(const std::string& nameKey);
    // Whether the key names a class that is built.
    static bool canCreate(const std::string& key);
};

} // namespace quantelo
