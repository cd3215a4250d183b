// The names of a symbol in the application's current language, worked out
// once per language (or per change of a default text) and kept.
#include "foundation/locale/AppLocale.h"
#include "instruments/SymbolInfo.h"

namespace quantelo {

SymbolInfo::NameCache SymbolInfo::currentNames() const {
    NameCache names;
    const auto& map = fields_.localizationMap;
    caches_.get().names.change([&](NameCache& cache) {
        if (!map || map->empty()) {
            // Without localisations the kept texts stay as they are; until
            // something was localised they are the defaults.
            if (!cache.localized) {
                cache.fullSymbolName = fields_.defaultFullSymbolName;
                cache.symbol = fields_.defaultSymbol;
                cache.overview = fields_.defaultOverview;
            }
            names = cache;
            return;
        }
        const AppLocale language = AppLocale::current();
        if (cache.language == language.rawValue()) {
            names = cache;
            return;
        }
        const auto entry = map->find(std::string(language.code()));
        cache.fullSymbolName = fields_.defaultFullSymbolName;
        cache.symbol = fields_.defaultSymbol;
        cache.overview = fields_.defaultOverview;
        cache.localized = false;
        if (entry != map->end()) {
            const auto& localized = entry->second;
            if (!localized.name().empty()) {
                cache.symbol = localized.name();
                cache.fullSymbolName = localized.name();
                if (!fields_.routeAppendix.empty()) {
                    cache.fullSymbolName += ":" + fields_.routeAppendix;
                }
                cache.localized = true;
            }
            if (!localized.owerview().empty()) {
                cache.overview = localized.owerview();
                cache.localized = true;
            }
        }
        cache.language = language.rawValue();
        names = cache;
    });
    return names;
}

// One of the names of a symbol without localisations: the kept text when
// something was localised before, else the default, without copying the
// other two (a symbol never asked for its texts gets no kept ones).
template <typename Text, typename Caches, typename Kept, typename Default>
Text unlocalizedName(Caches* caches, Kept kept, const Default& defaultText) {
    if (caches == nullptr) {
        return defaultText;
    }
    Text text;
    caches->names.change([&](const auto& cache) {
        if (cache.localized) {
            text = cache.*kept;
        } else {
            text = defaultText;
        }
    });
    return text;
}

std::string SymbolInfo::fullSymbolName() const {
    if (const auto& map = fields_.localizationMap; !map || map->empty()) {
        return unlocalizedName<std::string>(caches_.find() != nullptr ? &caches_.get() : nullptr,
                                            &NameCache::fullSymbolName, fields_.defaultFullSymbolName);
    }
    return currentNames().fullSymbolName;
}

std::string SymbolInfo::symbol() const {
    if (const auto& map = fields_.localizationMap; !map || map->empty()) {
        return unlocalizedName<std::string>(caches_.find() != nullptr ? &caches_.get() : nullptr,
                                            &NameCache::symbol, fields_.defaultSymbol);
    }
    return currentNames().symbol;
}

std::optional<std::string> SymbolInfo::overview() const {
    if (const auto& map = fields_.localizationMap; !map || map->empty()) {
        return unlocalizedName<std::optional<std::string>>(caches_.find() != nullptr ? &caches_.get()
                                                                                     : nullptr,
                                                           &NameCache::overview, fields_.defaultOverview);
    }
    return currentNames().overview;
}

void SymbolInfo::setDefaultFullSymbolName(std::string value) {
    fields_.defaultFullSymbolName = std::move(value);
    // A symbol without kept texts has nothing to make stale.
    if (auto* caches = caches_.find()) {
        caches->names.change([&](NameCache& cache) {
            cache.language.reset();
            cache.fullSymbolName = fields_.defaultFullSymbolName;
        });
    }
}

void SymbolInfo::setDefaultSymbol(std::string value) {
    fields_.defaultSymbol = std::move(value);
    // A symbol without kept texts has nothing to make stale.
    if (auto* caches = caches_.find()) {
        caches->names.change([&](NameCache& cache) {
            cache.language.reset();
            cache.symbol = fields_.defaultSymbol;
        });
    }
}

void SymbolInfo::setDefaultOverview(std::optional<std::string> value) {
    fields_.defaultOverview = std::move(value);
    // A symbol without kept texts has nothing to make stale.
    if (auto* caches = caches_.find()) {
        caches->names.change([&](NameCache& cache) {
            cache.language.reset();
            cache.overview = fields_.defaultOverview;
        });
    }
}

} // namespace quantelo
