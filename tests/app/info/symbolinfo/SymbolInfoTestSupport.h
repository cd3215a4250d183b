#pragma once

// What the symbol information tests share: the bundle's strings, an English
// locale in UTC, a fake instrument directory the symbols read, symbols of a type, today's
// session and the rows of a group as (label, value) pairs.

#include "accounts/Account.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/symbolinfo/SymbolInfoTableAdapter.h"
#include "instruments/Instrument.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionHoliday.h"
#include "instruments/TradeSessionPeriod.h"
#include "platform/BundleResources.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/ColorManager.h"

#include <QDateTime>
#include <QTimeZone>

#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo::test {

inline constexpr std::int64_t kHour = 3'600'000;

using Rows = std::vector<std::pair<std::string, std::string>>;

// The rows of a group: the label (as drawn: empty on a range table's later
// rows), the value text (empty for no text) and a second value after " | ".
inline Rows rowsOf(const TableGroup& group) {
    Rows rows;
    for (const auto& object : group.objects) {
        auto* item = dynamic_cast<DualRowItem*>(object.get());
        if (item == nullptr) {
            continue;
        }
        const auto& name = item->name()->formatterString();
        const auto& source = item->value()->formatterString();
        std::string value =
            source ? source().value_or(std::string()) : item->value()->stringValue().value_or("");
        if (item->line()->alternativeValue) {
            value += " | " + *item->line()->alternativeValue;
        }
        rows.emplace_back(name ? name().value_or(std::string()) : item->line()->name, std::move(value));
    }
    return rows;
}

// The value of the row labelled with the key's text; none when absent.
inline std::optional<std::string> valueOf(const Rows& rows, const char* key) {
    const std::string label = localized(key);
    for (const auto& [name, value] : rows) {
        if (name == label) {
            return value;
        }
    }
    return std::nullopt;
}

// Midday of a local calendar day.
inline Date localNoon(int year, int month, int day) {
    return dateFromMilliseconds(QDateTime(QDate(year, month, day), QTime(12, 0)).toMSecsSinceEpoch());
}

// The account's plan: the entries every symbol gets, by product type.
class FixedRiskPlans final : public RiskPlanSource {
public:
    std::int64_t riskPlanUpdate() const override { return revision; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo& /*symbol*/,
                                     std::int64_t /*accountID*/) const override {
        return entries;
    }
    std::int64_t revision = 1;
    RiskPlanEntries entries;
};

class SymbolInfoEnvironment {
public:
    SymbolInfoEnvironment() {
        testApplication();
        ColorManager::applyTheme(ColorTheme::light);
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        FormatType::setCurrentLocale("en_US");
        FormatType::setGlobalTimeZone(QTimeZone::systemTimeZoneId().toStdString());
        account->accountID = 7;
        account->name = "Demo 7";
        symbolEnvironment->setDirectory(directory.directory);
    }

    // A symbol on route 3 of an instrument (id 90) of the type, adjusted.
    std::shared_ptr<SymbolInfo> symbol(KXInstrumentType type,
                                       const std::function<void(Instrument&)>& instrument = {},
                                       const std::function<void(SymbolInfo::Fields&)>& fields = {}) {
        auto made = std::make_shared<Instrument>();
        made->setDirectory(directory.directory);
        made->instrumentID = 90;
        made->name = "BOND";
        made->type = type;
        made->tradingEx = "SIMX";
        made->marketDataEx = "SIMD";
        if (instrument) {
            instrument(*made);
        }
        directory->instruments[made->instrumentID] = made;
        SymbolBuilder builder;
        builder.id(SymbolID(3, 9001))
            .instrumentID(made->instrumentID)
            .name("BOND")
            .instrument(made)
            .environment(symbolEnvironment);
        if (fields) {
            builder.with(fields);
        }
        auto symbol = builder.shared();
        symbol->setDefaultFullSymbolName("BOND:SIM");
        return symbol;
    }

    // A session of the periods (name, begin, end on every weekday and the
    // short day) whose trading day starts at `dayStart`.
    std::shared_ptr<TradeSession>
    session(std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> periods,
            std::optional<std::int64_t> dayStart) {
        auto made = std::make_shared<TradeSession>();
        made->beginDayTime = dayStart;
        for (const auto& [name, begin, end] : periods) {
            auto period = std::make_shared<TradeSessionPeriod>();
            period->name = name;
            for (int day = 0; day <= 6; ++day) {
                period->sessionPeriodTimes[day] = TradeSessionPeriodTime{day, begin, end};
            }
            // A shortened day closes an hour early.
            period->sessionPeriodTimes[7] = TradeSessionPeriodTime{7, begin, end - 3'600'000};
            made->tradeSessionPeriods.push_back(period);
        }
        return made;
    }

    void installSession(std::int64_t sessionID, std::shared_ptr<const TradeSession> made) {
        directory->sessions[sessionID] = std::move(made);
    }

    FakeDirectory directory;
    // What the symbols read of their session: its risk plans and the directory.
    std::shared_ptr<SymbolEnvironment> symbolEnvironment = std::make_shared<SymbolEnvironment>();
    std::shared_ptr<Account> account = std::make_shared<Account>();
};

// An adapter without forbidden rows, set up, whose builds take `now`.
inline std::shared_ptr<SymbolInfoTableAdapter> makeAdapter(std::vector<std::string> forbidden = {},
                                                           std::optional<Date> now = std::nullopt) {
    auto adapter = std::make_shared<SymbolInfoTableAdapter>(std::move(forbidden));
    adapter->setUp(false);
    if (now) {
        adapter->now = [at = *now] { return at; };
    }
    return adapter;
}

} // namespace quantelo::test
