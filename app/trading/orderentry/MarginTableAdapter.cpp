#include "trading/orderentry/MarginTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/CommissionConversion.h"
#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"
#include "protocol/LocalizationUtils.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/OperationAssets.h"
#include "trading/OperationTicks.h"
#include "trading/RiskPlanEntry.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<DualRow> namedRow(std::string_view key) { return std::make_shared<DualRow>(localized(key)); }

// An amount cut toward zero to the step; "nothing" for NaN, empty for none.
std::string amountText(std::optional<double> value, double step) {
    if (!value) {
        return {};
    }
    if (std::isnan(*value)) {
        return localized("nothing");
    }
    return NumberFormatting::formatFloorToStep(value, std::nullopt, std::nullopt, std::nullopt, false, step);
}

// The text read whole as a number in the C syntax, whatever the machine's locale.
std::optional<double> numberOfText(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    double value = 0;
    const auto read = std::from_chars(first, last, value);
    if (text.empty() || read.ec != std::errc() || read.ptr != last) {
        return std::nullopt;
    }
    return value;
}

KXCommissionType serverType(CommissionInfoData row) {
    switch (row) {
    case CommissionInfoData::perLotValue: return KXCommissionType::perLot;
    case CommissionInfoData::perVolumeValue: return KXCommissionType::percent;
    case CommissionInfoData::perFillValue: return KXCommissionType::perFill;
    case CommissionInfoData::perTransaction: return KXCommissionType::pertransaction;
    case CommissionInfoData::perPhoneTransactionValue: return KXCommissionType::perphonetransaction;
    case CommissionInfoData::VATValue: return KXCommissionType::vat;
    case CommissionInfoData::orderVolumeValue: return KXCommissionType::orderVolumePercent;
    case CommissionInfoData::volumeWIthMinPDValue: return KXCommissionType::percentWithMinPD;
    case CommissionInfoData::orderPerLotValue: return KXCommissionType::orderPerLot;
    default: return KXCommissionType::null;
    }
}

// The funds of the named buying-power entry: equities first, then options.
template <typename Entries>
std::optional<double> namedAvailableMargin(const Entries& entries, const std::string& name) {
    for (const auto& entry : entries) {
        if (entry.name && *entry.name == name) {
            return entry.availableMargin;
        }
    }
    return std::nullopt;
}

} // namespace

MarginTableAdapter::Branding MarginTableAdapter::Branding::fromSettings() {
    const KXBrandingSettings& branding = KXBrandingSettings::shared();
    return Branding{branding.forbiddenMarginRows, branding.defaultCommissionInfo};
}

MarginTableAdapter::MarginTableAdapter(Branding branding,
                                       std::shared_ptr<const CommissionConversion> commissions)
    : forbiddenRows(std::move(branding.forbiddenRows)), balanceRow(namedRow("OrderEntry.InfoBlock.Balance")),
      availableFundsRow(namedRow("OrderEntry.InfoBlock.Availible funds")),
      incomingFundsRow(namedRow("OrderEntry.InfoBlock.IncomingFunds")),
      marginAvailableRow(namedRow("OrderEntry.InfoBlock.Margin availible")),
      initMarginRow(namedRow("OrderEntry.InfoBlock.Init. margin")),
      maintMarginRow(namedRow("OrderEntry.InfoBlock.Maint. margin")),
      warnMarginRow(namedRow("OrderEntry.InfoBlock.Warn. margin")),
      impactOnPortfolioRow(namedRow("OrderEntry.InfoBlock.Impact on portfolio")),
      afterTradeFundsRow(namedRow("OrderEntry.InfoBlock.After trade funds")),
      blockedForStocksRow(namedRow("OrderEntry.InfoBlock.BlockedForStocksNew")),
      spreadInitLossRow(namedRow("OrderEntry.InfoBlock.Spread in loss")),
      plPerTicksRow(namedRow("OrderEntry.InfoBlock.PLPerTick")),
      allowShortPositionsRow(std::make_shared<DualRow>(localized("symbolInfo.AllowShortPositions"),
                                                       std::nullopt, std::nullopt,
                                                       localized("symbolInfo.AllowShortPositions.descr"))),
      colorPositive(Colors::shared().tablePositiveTextColor()),
      colorNegative(Colors::shared().tableNegativeTextColor()),
      colorNeutral(Colors::shared().columnTextColor()), commissionInfo_(std::move(branding.commissionInfo)),
      commissions_(commissions ? std::move(commissions) : CommissionConversion::none()) {}

void MarginTableAdapter::createColumns() {
    const QFont font("Trebuchet MS", 11);
    for (auto column : {DualRowItem::makeNameColumn(100), DualRowItem::makeValueColumn(100)}) {
        column->alignment = Qt::AlignLeft | Qt::AlignVCenter;
        column->font = font;
        columnsDictionary.append(column);
    }
}

void MarginTableAdapter::takeThemeColors() {
    const Colors& colors = Colors::shared();
    colorPositive = colors.tablePositiveTextColor();
    colorNegative = colors.tableNegativeTextColor();
    colorNeutral = colors.columnTextColor();
}

KXColor MarginTableAdapter::valueColor(const std::optional<std::string>& text,
                                       std::optional<double> number) const {
    if (text) {
        if (auto read = numberOfText(*text)) {
            number = read;
        }
    }
    if (number && *number > 0) {
        return KXColor(colorPositive);
    }
    if (number && *number < 0) {
        return KXColor(colorNegative);
    }
    return KXColor(colorNeutral);
}

void MarginTableAdapter::addRow(const std::shared_ptr<DualRowItem>& item, TableGroup& group) const {
    for (const auto& forbidden : forbiddenRows) {
        if (item->line()->key == localized(forbidden)) {
            return;
        }
    }
    group.objects.push_back(item);
}

const std::map<CommissionInfoData, std::shared_ptr<DualRow>>& MarginTableAdapter::feeDualRows() {
    if (!feeDualRows_) {
        feeDualRows_.emplace();
        for (CommissionInfoData row : commissionInfo_) {
            auto line = std::make_shared<DualRow>(localized(nameKey(row)));
            line->overview = localized(descriptionKey(row));
            (*feeDualRows_)[row] = line;
        }
    }
    return *feeDualRows_;
}

Decimal MarginTableAdapter::tickValueForAmount(const SymbolInfo& symbol, const Decimal& rate,
                                               const Decimal& amount, const Decimal& price) {
    const VariableTickGroup* group = price.isNaN() ? nullptr : symbol.tickGroupForDecimalPrice(price);
    if (group == nullptr && symbol.defaultTickGroup()) {
        group = &*symbol.defaultTickGroup();
    }
    if (group == nullptr) {
        return Decimal::notANumber();
    }
    Decimal tickValue;
    const Instrument* instrument = symbol.instrument().get();
    bool useTickCost = false;
    if (instrument != nullptr) {
        switch (instrument->type) {
        case KXInstrumentType::futures:
        case KXInstrumentType::cfdFutures:
        case KXInstrumentType::options:
        case KXInstrumentType::forward:
        case KXInstrumentType::crypto:
            useTickCost = instrument->quotingType != InstrumentQuotingType::lotSize;
            break;
        case KXInstrumentType::spteadbet:
        case KXInstrumentType::spot: useTickCost = true; break;
        default: break;
        }
    }
    const Decimal& tickCost = group->tickCostDN();
    if (useTickCost && !tickCost.isZero() && !tickCost.isNaN()) {
        tickValue = tickCost;
    } else {
        tickValue = symbol.lotSize().value_or(Decimal::zero()).multiplying(group->tickSizeDN());
    }
    return tickValue.multiplying(amount).multiplying(rate);
}

std::optional<std::vector<TableGroup>>
MarginTableAdapter::buildGroups(MarketOperationsBuilder* builder,
                                std::shared_ptr<const CheckMarginResponse> response) {
    lastResponse = std::move(response);
    if (builder == nullptr || !builder->symbolID) {
        return std::nullopt;
    }
    const auto cache = builder->environment().dataCache();
    if (!cache) {
        return std::nullopt;
    }
    const auto account = cache->accountWithID(builder->accountID);
    const auto symbol = cache->symbolWithID(*builder->symbolID);
    if (!account || !symbol || !symbol->instrument()) {
        return std::nullopt;
    }
    const Instrument& instrument = *symbol->instrument();
    const bool buy = builder->side == MarketOperationType::buy;
    const bool sell = builder->side == MarketOperationType::sell;

    std::shared_ptr<const AssetAccount> assetAccount = account->currentAsset;
    if (account->isMultiAsset()) {
        const auto spent = buy ? OperationAssets::quoteAsset(*cache, instrument)
                               : OperationAssets::baseAsset(*cache, instrument);
        if (spent) {
            if (auto found = account->assetAccounts.find(spent->assetID);
                found != account->assetAccounts.end()) {
                assetAccount = found->second;
            }
        }
    }
    if (!assetAccount || !assetAccount->assetType) {
        return std::nullopt;
    }
    const AssetType& asset = *assetAccount->assetType;
    const double step = std::pow(10.0, -static_cast<double>(assetAccount->assetPresission));

    // The last buy and the last sell record; the order's is its side's.
    const MarginGroup* buyRecord = nullptr;
    const MarginGroup* sellRecord = nullptr;
    if (lastResponse) {
        for (const MarginGroup& group : lastResponse->marginGroups) {
            (group.operationMode == OperationMode::buy ? buyRecord : sellRecord) = &group;
        }
    }
    const MarginGroup* record = buy ? buyRecord : (sell ? sellRecord : nullptr);

    auto fill = [&](const std::shared_ptr<DualRow>& row, std::optional<double> value) {
        row->value = amountText(value, step);
        row->valueTextColor = valueColor(row->value, value);
    };
    TableGroup risk;
    risk.name = QString::fromStdString(localized("OrderEntry.InfoBlock.1.RiskGroup") + " " + asset.name);
    risk.isExpandable = false;
    risk.isOpen = true;
    auto add = [&](const std::shared_ptr<DualRow>& row, std::optional<double> value) {
        fill(row, value);
        addRow(DualRowItem::create(row, columnsDictionary), risk);
    };

    add(balanceRow, assetAccount->balance);
    add(availableFundsRow, assetAccount->availableFunds);
    auto addBuyingPower = [&](const auto& entries) {
        for (const auto& entry : entries) {
            const std::string title = entry.name ? *entry.name : localized("panel.accounts.AvailableMargin");
            auto row = std::make_shared<DualRow>(title, entry.name.value_or(title));
            row->overview = localized("panel.accounts.AvailableMargin.descr");
            std::optional<double> value = entry.availableMargin;
            if (value && *value != 0) {
                *value += std::copysign(1e-9, *value);
            }
            row->value = amountText(value, asset.minChange > 0 ? asset.minChange : step);
            row->valueTextColor = valueColor(row->value, value);
            addRow(DualRowItem::create(row, columnsDictionary), risk);
        }
    };
    addBuyingPower(assetAccount->buyingPowerAvailableFundsForEquities);
    addBuyingPower(assetAccount->buyingPowerAvailableFundsForOptionsBuy);
    add(incomingFundsRow, assetAccount->unsettledDeposit);
    add(marginAvailableRow, assetAccount->marginAvailable);
    if (record) {
        const auto initMargin = buy ? record->buyInitMargin : record->sellInitMargin;
        const auto maintMargin = buy ? record->buySuppMargin : record->sellSuppMargin;
        const auto warnMargin = buy ? record->buyWarnMargin : record->sellWarnMargin;
        if (initMargin) {
            add(initMarginRow, initMargin);
        }
        if (maintMargin) {
            add(maintMarginRow, maintMargin);
        }
        if (warnMargin) {
            add(warnMarginRow, warnMargin);
        }
        if (record->availableMargin) {
            double before = assetAccount->availableFunds;
            if (record->buyingPowerName) {
                auto named = namedAvailableMargin(assetAccount->buyingPowerAvailableFundsForEquities,
                                                  *record->buyingPowerName);
                if (!named) {
                    named = namedAvailableMargin(assetAccount->buyingPowerAvailableFundsForOptionsBuy,
                                                 *record->buyingPowerName);
                }
                if (named) {
                    before = *named;
                }
            }
            add(impactOnPortfolioRow, *record->availableMargin - before);
            // The totals are costs (negative): the funds after the trade lose the fees.
            add(afterTradeFundsRow,
                *record->availableMargin + record->commissionTotals(asset.name, *commissions_).total);
        }
    }
    add(blockedForStocksRow, assetAccount->blockedForStocks);

    const auto quotes = builder->environment().quotes();
    const double rate = quotes ? quotes->crossRate(instrument.exp2, asset.name) : kNaN;
    {
        const double bid = rate * OperationTicks::bidForAccount(*symbol, account->accountID);
        const double ask = rate * OperationTicks::askForAccount(*symbol, account->accountID);
        std::optional<double> spread;
        if (!std::isnan(bid) && !std::isnan(ask) && builder->amount) {
            double pointValue = 0;
            if (instrument.quotingType == InstrumentQuotingType::lotSize) {
                pointValue = symbol->lotSizeDoubleValue();
            } else if (const auto& group = symbol->defaultTickGroup();
                       group && group->tickSizeDN().doubleValue() != 0) {
                pointValue = group->tickCostDN().doubleValue() / group->tickSizeDN().doubleValue();
            }
            spread = (bid - ask) * builder->amount->doubleValue() * pointValue;
        }
        add(spreadInitLossRow, spread);
    }
    if (builder->amount) {
        Decimal price = Decimal::zero();
        if (record) {
            price = record->price ? Decimal::fromDouble(*record->price) : Decimal::zero();
        } else if (builder->price) {
            price = *builder->price;
        }
        const Decimal value = tickValueForAmount(*symbol, Decimal::fromDouble(rate), *builder->amount, price);
        fill(plPerTicksRow, value.isNaN() ? kNaN : value.doubleValue());
    }
    addRow(DualRowItem::create(plPerTicksRow, columnsDictionary), risk);
    if (instrument.type != KXInstrumentType::indices && symbol->route() && symbol->route()->tradeModeBit1()) {
        const RiskPlanEntries entries = symbol->riskPlanEntries(account->accountID);
        std::shared_ptr<const IRiskPlanEntry> entry;
        if (const auto found = entries.find(static_cast<std::int64_t>(builder->productType));
            found != entries.end()) {
            entry = found->second;
        } else if (!entries.empty()) {
            entry = entries.begin()->second;
        }
        // Without an entry the row keeps what it showed.
        if (const auto* planEntry = dynamic_cast<const RiskPlanEntry*>(entry.get())) {
            const double available = instrument.dailyAvalilableForShort;
            allowShortPositionsRow->value = LocalizationUtils::boolText(
                planEntry->isShortable() && (std::isnan(available) || available > 0));
        }
        addRow(DualRowItem::create(allowShortPositionsRow, columnsDictionary), risk);
    }

    std::vector<TableGroup> groups{std::move(risk)};
    if (record) {
        std::string currency = asset.name;
        if (instrument.deliveryMethodID == DeliveryMethod::physically && instrument.valueDateBasis &&
            *instrument.valueDateBasis == -2) {
            const auto named = buy ? OperationAssets::baseAsset(*cache, instrument)
                                   : OperationAssets::quoteAsset(*cache, instrument);
            currency = named ? named->name : std::string();
        }
        TableGroup fees;
        fees.name = QString::fromStdString(localized("OrderEntry.InfoBlock.2.FeeGroup") + " " + currency);
        fees.isExpandable = false;
        fees.isOpen = true;
        const auto& rows = feeDualRows();
        const CommissionTotals totals = record->commissionTotals(asset.name, *commissions_);
        auto put = [&](CommissionInfoData kind, double value) {
            const auto& row = rows.at(kind);
            row->value = amountText(value, step);
            fees.objects.push_back(DualRowItem::create(row, columnsDictionary));
        };
        for (CommissionInfoData kind :
             {CommissionInfoData::perLotValue, CommissionInfoData::perVolumeValue,
              CommissionInfoData::perFillValue, CommissionInfoData::perTransaction,
              CommissionInfoData::perPhoneTransactionValue, CommissionInfoData::VATValue,
              CommissionInfoData::orderVolumeValue, CommissionInfoData::volumeWIthMinPDValue,
              CommissionInfoData::orderPerLotValue}) {
            const auto total = totals.byType.find(serverType(kind));
            if (rows.contains(kind) && total != totals.byType.end()) {
                put(kind, total->second);
            }
        }
        if (rows.contains(CommissionInfoData::totalFee) && totals.byType.size() > 1) {
            put(CommissionInfoData::totalFee, totals.total);
        }
        if (rows.contains(CommissionInfoData::swapBuyValue)) {
            put(CommissionInfoData::swapBuyValue,
                buyRecord && buyRecord->swapBuy ? *buyRecord->swapBuy : kNaN);
        }
        if (rows.contains(CommissionInfoData::swapSellValue)) {
            put(CommissionInfoData::swapSellValue,
                sellRecord && sellRecord->swapSell ? *sellRecord->swapSell : kNaN);
        }
        if (!fees.objects.empty()) {
            groups.push_back(std::move(fees));
        }
    }
    return groups;
}

} // namespace quantelo
