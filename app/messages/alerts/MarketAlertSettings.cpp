#include "messages/alerts/MarketAlertSettings.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "services/AlortNotifyTypes.h"

#include <charconv>

namespace quantelo {

namespace {

DynProperty::Init alertInit(const std::string& key) {
    DynProperty::Init init = DynProperty::localizedInit(key, "", std::nullopt, EPropertyGroupID::alert,
                                                        EPropertySubGroupID::general);
    return init;
}

} // namespace

MarketAlertSettings::MarketAlertSettings(SessionLookups lookups) : lookups_(std::move(lookups)) {}

DynPropertyList MarketAlertSettings::getProperties() {
    const std::shared_ptr<DataCache> cache = lookups_.dataCache();
    if (cache) {
        const auto main = cache->mainUsersAccount();
        if (main && !main->rules.allowAlorts) {
            return {};
        }
    }
    const std::weak_ptr<MarketAlertSettings> weak = weak_from_this();
    DynPropertyList list;

    SelectorObjects items;
    for (const std::int64_t raw : AlortNotifyTypes::allCases(cache.get())) {
        auto item = std::make_shared<SelectorObject>();
        item->key = std::to_string(raw);
        item->title = AlortNotifyTypes::localizedName(raw);
        item->selected = (static_cast<std::int64_t>(alNotifyTypes.rawValue()) & raw) == raw;
        items.push_back(std::move(item));
    }
    const SessionLookups lookups = lookups_;
    auto notify = std::make_shared<MultiselectDynProperty>(
        items, "settings.alort.notify", std::nullopt, EPropertyGroupID::alert, EPropertySubGroupID::general,
        CheckBoxTableViewType::noAll, [weak, lookups](const std::vector<std::string>& keys) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            std::int64_t mask = 0;
            for (const std::string& key : keys) {
                std::int64_t raw = 0;
                const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), raw);
                if (key.empty() || error != std::errc{} || end != key.data() + key.size()) {
                    continue;
                }
                mask |= raw;
            }
            const auto current = lookups.dataCache();
            self->alNotifyTypes = AlortNotifyType(
                static_cast<AlortNotifyType::RawValue>(AlortNotifyTypes::typesFromMask(mask, current.get())));
        });
    list.push_back(std::move(notify));

    std::vector<IntPopUpDynProperty::Item> types;
    for (const AlortType type : allCases<AlortType>()) {
        types.emplace_back(rawValue(type), std::string(key(type)));
    }
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(types), rawValue(alType), alertInit("settings.alort.type"), [weak](int value) {
            if (const auto self = weak.lock()) {
                self->alType = value >= 0 && value < 5 ? static_cast<AlortType>(value) : AlortType::last;
            }
        }));

    std::vector<IntPopUpDynProperty::Item> conditions;
    for (const AlortCondition condition : allCases<AlortCondition>()) {
        conditions.emplace_back(rawValue(condition), std::string(key(condition)));
    }
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(conditions), rawValue(alCondition), alertInit("settings.alort.condition"),
        [weak](int value) {
            if (const auto self = weak.lock()) {
                self->alCondition =
                    value >= 0 && value < 4 ? static_cast<AlortCondition>(value) : AlortCondition::more;
            }
        }));

    // The importance's wire values: 10 low, 5 medium, 1 high.
    std::vector<IntPopUpDynProperty::Item> importances;
    for (const AlortImportance importance : allCases<AlortImportance>()) {
        importances.emplace_back(rawValue(importance), std::string(key(importance)));
    }
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(importances), rawValue(alImportance), alertInit("settings.alort.importance"),
        [weak](int value) {
            if (const auto self = weak.lock()) {
                self->alImportance = value == 10  ? AlortImportance::low
                                     : value == 1 ? AlortImportance::high
                                                  : AlortImportance::medium;
            }
        }));

    std::vector<IntPopUpDynProperty::Item> afterEx;
    for (const AlortAfterEx value : allCases<AlortAfterEx>()) {
        afterEx.emplace_back(rawValue(value), std::string(key(value)));
    }
    list.push_back(std::make_shared<IntPopUpDynProperty>(
        std::move(afterEx), rawValue(alAfterEx), alertInit("settings.alort.afterExecute"), [weak](int value) {
            if (const auto self = weak.lock()) {
                self->alAfterEx = value == 1 ? AlortAfterEx::remove : AlortAfterEx::stop;
            }
        }));
    return list;
}

} // namespace quantelo
