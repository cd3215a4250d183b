#include "session/Scheduler.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"

#include "foundation/numbers/NotANumber.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "stores/ValuedSymbol.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace quantelo {

namespace {

double sign(MarketOperationType side) { return side == MarketOperationType::buy ? 1.0 : -1.0; }

double lesserOfZero(double value) { return value < 0 ? value : (std::isnan(value) ? value : 0.0); }

// x ÷ divisor × 100; no value for a zero divisor.
std::optional<double> percentOf(double value, double divisor) {
    if (divisor == 0 || std::isnan(divisor)) {
        return std::nullopt;
    }
    return value / divisor * 100;
}

std::optional<ValuationRiskEntry> riskEntryOf(const IValuedSymbol& symbol, const IValuedPosition& position) {
    if (position.productType() != ProductType::corporateAction) {
        return symbol.riskEntry(position.accountID(), position.productType());
    }
    for (const ProductType type : {ProductType::delivery, ProductType::intraday, ProductType::general}) {
        if (auto entry = symbol.riskEntry(position.accountID(), type)) {
            return entry;
        }
    }
    return std::nullopt;
}

double profitForMargin(double gross, const ValuationRiskEntry& entry, const IValuedSymbol& symbol,
                       bool isBuy) {
    if (entry.marginType == InstrumentMarginType::stocksPrePaid) {
        return 0;
    }
    if (symbol.isOption()) {
        switch (symbol.optionTradingStyle()) {
        case OptionTradingStyle::premium:
            if (isBuy) {
                return gross > 0 ? gross : 0;
            }
            return lesserOfZero(gross);
        case OptionTradingStyle::markToMarket:
            if (gross < 0) {
                return isBuy ? 0 : gross;
            }
            if (!isBuy) {
                return 0;
            }
            break;
        default: break;
        }
    }
    if (entry.marginType == InstrumentMarginType::fullyPaid) {
        return isBuy ? 0 : lesserOfZero(gross);
    }
    if (entry.marginMode == MarginMode::doNotUseProfit) {
        return std::isnan(gross) ? 0 : lesserOfZero(gross);
    }
    return gross;
}

struct Totals {
    int count = 0;
    // Main positions whose open profit is not in `gross` (no price, rate or
    // risk entry).
    int unvalued = 0;
    double positionValue = 0;
    double gross = 0;
    double net = 0;
    double profitForMargin = 0;
    double optionPremium = 0;
    double optionValue = 0;
    double stockValue = 0;
    double stocksBlock = 0;
};

// What one valuation pass reads.
struct Pass {
    const ValuationSources& sources;

    double rate(const std::string& from, const std::string& to) const {
        return sources.rates ? sources.rates->crossRate(from, to) : (from == to ? 1.0 : kNaN);
    }
};

// Whether the position counts towards the asset account: on a multi-asset
// account only positions quoted in the asset account's asset do.
bool countsTowards(const ValuedAccount& account, const ValuedAssetAccount& asset,
                   const IValuedSymbol& symbol) {
    if (account.accountType != AccountType::multiAsset) {
        return true;
    }
    const auto quoteAsset = symbol.quoteAssetID();
    return asset.assetType ? (quoteAsset && *quoteAsset == asset.assetType->assetID) : !quoteAsset;
}

// Values one position in the asset account's and the server's currency,
// writes its current price and valuation, and adds it to the asset account's
// totals (a main position only, apart from the count).
void valuePosition(const Pass& pass, const ValuedAccount& account, const ValuedAssetAccount& asset,
                   const IValuedPosition& position, const IValuedSymbol& symbol, Totals& totals) {
    const bool isMain = !position.superPositionID() || *position.superPositionID() == position.positionID();
    if (isMain) {
        ++totals.count;
    }
    if (!asset.assetType) {
        totals.unvalued += isMain ? 1 : 0;
        return;
    }
    const std::string currency = symbol.currency();
    const double rateAsset = pass.rate(currency, asset.assetType->name);
    const double rateServer = pass.rate(currency, account.serverCurrency);
    const ValuationCurrentPrice current = position.currentPrice();
    if (pass.sources.positions) {
        pass.sources.positions->writeCurrentPrice(position, current);
    }
    const auto entry = riskEntryOf(symbol, position);
    if (!entry) {
        totals.unvalued += isMain ? 1 : 0;
        return;
    }
    const MarketOperationType side = position.operationType();
    const bool isBuy = side == MarketOperationType::buy;
    const double s = sign(side);
    const double multiplier = symbol.priceMultiplier();
    const double openPrice = position.price();
    const double qty = position.amount();
    const double exposureRate = entry->useSameCrossPriceforCloseOpen ? rateAsset : position.openCrossPrice();

    PositionValuation v;
    v.exposure = qty * multiplier * openPrice * exposureRate;
    v.exposureValueServCurr = qty * multiplier * openPrice * rateServer;
    if (std::isnan(current.price) || std::isnan(rateAsset)) {
        totals.unvalued += isMain ? 1 : 0;
        v.grossPnL = v.grossPnLServCurr = v.netPnL = kNaN;
        v.SLValue = kNaN;
        v.PnLTicks = kNaN;
        v.positionValueAccCurr = v.positionValueServCurr = kNaN;
    } else {
        int markupType = 1;
        double markupAsset = 0;
        double markupServer = 0;
        if (const auto markup = pass.sources.rates ? pass.sources.rates->crossRateMarkup(
                                                         account.crossRatesPlanID, symbol.instrumentGroupID())
                                                   : nullptr) {
            markupType = markup->markupType();
            markupAsset = markup->markup(currency, asset.assetType->name);
            markupServer = markup->markup(currency, account.serverCurrency);
        }
        const double openRate = entry->useSameCrossPriceforCloseOpen ? rateAsset * (1 + s * markupAsset)
                                                                     : position.openCrossPrice();
        const double openRateServer = rateServer * (1 + s * markupServer);
        const double grossAsset = Scheduler::positionProfit(side, markupType, qty, openPrice, current.price,
                                                            multiplier, markupAsset, rateAsset, openRate);
        const double grossServer =
            Scheduler::positionProfit(side, markupType, qty, openPrice, current.price, multiplier,
                                      markupServer, rateServer, openRateServer);
        if (const auto stopLoss = position.stopLossPrice()) {
            v.SLValue = Scheduler::positionProfit(side, markupType, qty, openPrice, *stopLoss, multiplier,
                                                  markupServer, rateAsset, openRate);
        }
        v.positionValueAccCurr = v.exposure + s * grossAsset;
        v.positionValueServCurr = v.exposureValueServCurr + s * grossServer;
        totals.positionValue += std::fabs(v.positionValueAccCurr);
        v.grossPnL = grossAsset;
        v.grossPnLServCurr = grossServer;
        v.netPnL = grossAsset - position.commission() + position.swap();
        // The net P/L in the server currency: the net P/L of the
        // asset account's currency at the asset-to-server rate.
        v.netPnLServerCurr = rateAsset != 0 ? v.netPnL * (rateServer / rateAsset) : kNaN;
        const double ticksNow = symbol.ticksForPrice(current.price);
        const double ticksOpen = symbol.ticksForPrice(openPrice);
        v.PnLTicks = isBuy ? ticksNow - ticksOpen : ticksOpen - ticksNow;
        if (isMain) {
            totals.profitForMargin += profitForMargin(v.grossPnL, *entry, symbol, isBuy);
            totals.net += v.netPnL;
            totals.gross += v.grossPnL;
            if (isBuy && entry->marginType == InstrumentMarginType::stocksPrePaid) {
                v.stockValueAccCurr = rateAsset * (1 - markupAsset) * current.price * qty * symbol.lotSize();
                totals.stockValue += *v.stockValueAccCurr;
            } else {
                v.stockValueAccCurr = kNaN;
            }
            if (symbol.isOption()) {
                const double signedQty = s * qty * multiplier;
                const auto style = symbol.optionTradingStyle();
                if (style == OptionTradingStyle::premium || style == OptionTradingStyle::markToMarket) {
                    totals.optionValue += rateAsset * signedQty * current.price;
                }
                if (style == OptionTradingStyle::premium) {
                    totals.optionPremium += openRate * signedQty * openPrice;
                } else if (style == OptionTradingStyle::markToMarket) {
                    totals.optionPremium +=
                        rateAsset * signedQty * current.price - (std::isnan(v.netPnL) ? 0 : v.netPnL);
                }
            }
        }
    }
    if (isMain && (entry->marginType == InstrumentMarginType::stocksPrePaid ||
                   entry->marginType == InstrumentMarginType::customCoefWithFixedValue)) {
        const double value = openPrice * position.openCrossPrice() * qty * symbol.lotSize();
        if (isBuy) {
            totals.stocksBlock += value;
        } else if (entry->marginType == InstrumentMarginType::customCoefWithFixedValue) {
            totals.stocksBlock -= value;
        }
    }
    if (pass.sources.positions) {
        pass.sources.positions->writeValuation(position, v);
    }
}

// Values the account's positions that count towards one of its asset
// accounts, then writes the asset account's figures.
void valueAssetAccount(const Pass& pass, const ValuedAccount& account, std::size_t assetIndex,
                       const std::vector<std::shared_ptr<const IValuedPosition>>& positions) {
    const ValuedAssetAccount& asset = account.assetAccounts[assetIndex];
    Totals totals;
    for (const auto& position : positions) {
        if (!position || position->accountID() != account.accountID) {
            continue;
        }
        const auto symbol = position->symbol();
        if (!symbol || !countsTowards(account, asset, *symbol)) {
            continue;
        }
        valuePosition(pass, account, asset, *position, *symbol, totals);
    }

    AssetAccountFigures figures;
    figures.blockedForStocks = totals.stocksBlock;
    figures.positionValue = totals.positionValue;
    figures.positions = totals.count;
    figures.grossPL = totals.gross;
    figures.grossPLWhole = totals.unvalued == 0;
    figures.netPL = totals.net;
    figures.PnLForMargin = totals.profitForMargin;
    figures.optionPremium = totals.optionPremium;
    figures.optionValue = totals.optionValue;
    Scheduler::updateAccountDerivedValues(account, asset.inputs, figures);
    figures.stockValue = totals.stockValue;
    if (totals.count == 0) {
        figures.grossPL = figures.netPL = figures.blockedForStocks = figures.PnLForMargin = 0;
        figures.positions = 0;
        figures.positionValue = 0;
        Scheduler::updateAccountDerivedValues(account, asset.inputs, figures);
    }
    if (asset.assetType && pass.sources.accounts) {
        figures.orders = pass.sources.accounts->orderCount(account.accountID, asset.assetType->assetID,
                                                           account.accountType);
    }
    if (pass.sources.accounts) {
        pass.sources.accounts->writeAssetAccount(account.accountID, assetIndex, figures);
    }
}

// Each asset account of the account.
void valueAccount(const Pass& pass, const ValuedAccount& account,
                  const std::vector<std::shared_ptr<const IValuedPosition>>& positions) {
    for (std::size_t assetIndex = 0; assetIndex < account.assetAccounts.size(); ++assetIndex) {
        valueAssetAccount(pass, account, assetIndex, positions);
    }
}

} // namespace

std::shared_ptr<Scheduler> Scheduler::create(SourcesProvider sources, std::shared_ptr<SerialQueue> tradeQueue,
                                             ProfitsUpdated profitsUpdated) {
    return std::shared_ptr<Scheduler>(
        new Scheduler(std::move(sources), std::move(tradeQueue), std::move(profitsUpdated)));
}

Scheduler::Scheduler(SourcesProvider sources, std::shared_ptr<SerialQueue> tradeQueue,
                     ProfitsUpdated profitsUpdated)
    : sources_(std::move(sources)), tradeQueue_(std::move(tradeQueue)), queueChecker_(*tradeQueue_),
      profitsUpdated_(profitsUpdated ? std::move(profitsUpdated) : ProfitsUpdated([] {})) {}

Scheduler::~Scheduler() { stop(); }

void Scheduler::start() {
    auto timer = TimerSource::create(tradeQueue_);
    timer->schedule(TimerSource::Clock::now(), std::chrono::milliseconds(kIntervalMilliseconds));
    timer->setEventHandler([weak = std::weak_ptr<Scheduler>(shared_from_this())] {
        if (const auto self = weak.lock()) {
            self->tick();
        }
    });
    std::shared_ptr<TimerSource> previous;
    {
        MutexLock lock(mutex_);
        previous = std::exchange(timer_, timer);
    }
    if (previous) {
        previous->cancel();
    }
    timer->resume();
}

void Scheduler::stop() {
    std::shared_ptr<TimerSource> timer;
    {
        MutexLock lock(mutex_);
        timer = std::move(timer_);
    }
    if (timer) {
        timer->cancel();
    }
}

bool Scheduler::isRunning() const {
    MutexLock lock(mutex_);
    return timer_ != nullptr;
}

void Scheduler::tick() {
    recalculateAccounts();
    recalculateTradeExposure();
}

double Scheduler::positionProfit(MarketOperationType side, int markupType, double quantity, double openPrice,
                                 double closePrice, double multiplier, double markup, double rate,
                                 double openRate) {
    const double s = sign(side);
    const double q = quantity * multiplier;
    if (markupType == 1) {
        return s * q * (rate * (1 - s * markup) * closePrice - openPrice * openRate);
    }
    const double raw = s * (closePrice - openPrice) * q;
    return raw >= 0 ? raw * rate * (1 - markup) : raw * rate * (1 + markup);
}

void Scheduler::updateAccountDerivedValues(const ValuedAccount& account, const AssetAccountInputs& in,
                                           AssetAccountFigures& f) {
    f.accountEquity = in.balance + f.grossPL;
    f.dailyGrossPL = in.dailyPnL + in.todayFee;
    f.initialMarginReq = in.blockedForOrders + in.initMargin + in.deficiencyMargin;
    f.unsettledCashForStocks = in.usedUnsettledNegativeCashForStocks + in.unsettledPositiveCashForStocks;
    f.unsettledOptionPremium =
        in.usedUnsettledNegativePremium + in.unsettledPositivePremium - in.unsettledPremiumFromOpenSell;
    f.balancePlusAllRisks = in.balance + f.PnLForMargin + in.unsettledLoss + in.unsettledProfit +
                            f.unsettledCashForStocks + f.unsettledOptionPremium -
                            in.unusedPremiumFromOpenSell + in.unsettledCollateral -
                            in.unusedSettledCashForStocks - in.unusedSettledCollateral + in.unsettledDeposit;
    f.marginAvailable = f.balancePlusAllRisks - in.maintanceMargin - in.stocksOrderReq + in.stocksLiquidity -
                        in.optionPremiumReq;
    f.projectedBalance =
        in.balance + in.unsettledCash + f.grossPL + f.blockedForStocks + f.optionPremium + in.collateral;
    const double base = f.balancePlusAllRisks - in.stocksOrderReq + in.stocksLiquidity - in.optionPremiumReq;
    f.marginWarning = base * account.warningLevel / 100;
    // Each percentage tests the divisor it divides by.
    f.initialMarginReqPercents = percentOf(f.initialMarginReq, base);
    f.maintMarginReqPercent = percentOf(in.maintanceMargin, base);
    f.warnMarginReqPercent = percentOf(in.warnMarginReq, base);
    if (in.maintanceMargin > 0) {
        f.stopOutValue = account.stopOutLevel != 0
                             ? std::optional<double>(in.maintanceMargin / (account.stopOutLevel / 100))
                             : std::nullopt;
    } else {
        f.stopOutValue = 0.0;
    }
}

void Scheduler::recalculateAccounts() {
    queueChecker_.check();
    const ValuationSources sources = sources_ ? sources_() : ValuationSources{};
    const auto accounts = sources.accounts ? sources.accounts->accounts() : std::vector<ValuedAccount>{};
    const auto positions = sources.positions ? sources.positions->positions()
                                             : std::vector<std::shared_ptr<const IValuedPosition>>{};
    const Pass pass{sources};
    for (const ValuedAccount& account : accounts) {
        valueAccount(pass, account, positions);
    }
    if (sources.positions) {
        sources.positions->recalculatePositionBalances();
    }
    profitsUpdated_();
}

void Scheduler::recalculateTradeExposure() {
    queueChecker_.check();
    const ValuationSources sources = sources_ ? sources_() : ValuationSources{};
    if (!sources.trades || !sources.accounts) {
        return;
    }
    const auto accounts = sources.accounts->accounts();
    for (const ValuedTrade& trade : sources.trades->trades()) {
        if (!trade.symbol) {
            continue;
        }
        const ValuedAccount* account = nullptr;
        for (const auto& candidate : accounts) {
            if (candidate.accountID == trade.accountID) {
                account = &candidate;
                break;
            }
        }
        if (!account) {
            continue;
        }
        const std::string currency = trade.symbol->currency();
        std::optional<ValuedAsset> asset;
        if (account->accountType == AccountType::multiAsset) {
            for (const auto& assetAccount : account->assetAccounts) {
                if (assetAccount.assetType && assetAccount.assetType->name == currency) {
                    asset = assetAccount.assetType;
                    break;
                }
            }
        } else {
            asset = account->currentAsset;
        }
        if (!asset) {
            continue;
        }
        const double rate = sources.rates ? sources.rates->crossRate(currency, asset->name)
                                          : (currency == asset->name ? 1.0 : kNaN);
        sources.trades->writeTradeExposure(trade.tradeID, rate * trade.price * trade.amount *
                                                              trade.symbol->priceMultiplier());
    }
}

std::optional<double> Scheduler::estimatedProfit(const IValuedSymbol& symbol, const ValuedAccount& account,
                                                 MarketOperationType side, double quantity, double openPrice,
                                                 double closePrice) const {
    if (!account.currentAsset) {
        return std::nullopt;
    }
    const ValuationSources sources = sources_ ? sources_() : ValuationSources{};
    const std::string currency = symbol.currency();
    const double rate = sources.rates ? sources.rates->crossRate(currency, account.currentAsset->name)
                                      : (currency == account.currentAsset->name ? 1.0 : kNaN);
    if (rate == -1 || std::isnan(rate)) {
        return std::nullopt;
    }
    int markupType = 1;
    double markup = 0;
    if (const auto entry = sources.rates ? sources.rates->crossRateMarkup(account.crossRatesPlanID,
                                                                          symbol.instrumentGroupID())
                                         : nullptr) {
        markupType = entry->markupType();
        markup = entry->markup(currency, account.currentAsset->name);
    }
    const double openRate = rate * (1 + sign(side) * markup);
    return positionProfit(side, markupType, quantity, openPrice, closePrice, symbol.priceMultiplier(), markup,
                          rate, openRate);
}

std::optional<double> Scheduler::profitForClose(const SymbolInfo& symbol, const Account& account,
                                                MarketOperationType side, double quantity, double openPrice,
                                                double closePrice) const {
    ValuedAccount valued;
    valued.accountID = account.accountID;
    valued.accountType = account.accountType;
    valued.serverCurrency = account.rules.serverCurrency;
    valued.crossRatesPlanID = account.crossRatesPlanID;
    if (account.currentAsset && account.currentAsset->assetType) {
        valued.currentAsset =
            ValuedAsset{account.currentAsset->assetType->assetID, account.currentAsset->assetType->name};
    }
    // Read during the call only: the symbol is borrowed, not kept, and the
    // profit reads nothing of the cache.
    const ValuedSymbol valuedSymbol(std::shared_ptr<const SymbolInfo>(std::shared_ptr<void>(), &symbol),
                                    nullptr);
    return estimatedProfit(valuedSymbol, valued, side, quantity, openPrice, closePrice);
}

} // namespace quantelo
