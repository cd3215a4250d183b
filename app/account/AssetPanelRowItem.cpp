/*
 * Turns one asset balance into a table row whose numbers, texts and button state are worked out
 * from the balance, its account and the data cache. make creates the cells, gives each plain one a
 * text formatter and files them under their columns' tags; refreshCells puts new numbers into the
 * same cells. Both the formatters and refreshCells gather the linked objects anew through
 * assetRowInputs, so a link that changes is followed at the next read. NaN stands for a number
 * that cannot be worked out, and a total row takes its sums ready-made from the balance.
 */
#include "account/AssetPanelRowItem.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "tables/cells/ButtonCellItem.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/ComboBoxCellItem.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

// NaN spreads through products, so one unknown factor makes the whole value unknown without a test
// at each step. It is unequal even to itself, so test for it with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What one refresh reads once: the balance's asset type, its pricing symbol
// and the account's currency.
struct AssetRowInputs {
    // Null when the context has no dataCache callback or the callback gives none; assetType and
    // pricing are then null too.
    std::shared_ptr<const DataCache> cache;
    std::shared_ptr<const AssetType> assetType;
    std::shared_ptr<const SymbolInfo> pricing;
    std::shared_ptr<const AssetType> accountAsset;
};

AssetRowInputs assetRowInputs(const AssetBalance& balance, const AssetPanelRowContext& context) {
    AssetRowInputs inputs;
    inputs.cache = context.dataCache ? context.dataCache() : nullptr;
    if (inputs.cache) {
        inputs.assetType = balance.assetType(*inputs.cache);
        inputs.pricing = inputs.assetType ? inputs.assetType->pricingSymbol(*inputs.cache) : nullptr;
    }
    // The balance refers to its account weakly, so the lock keeps the account alive during this
    // read. No cache is needed here: the account's currency can be known while the asset type is
    // not.
    if (const auto account = balance.account.lock(); account && account->currentAsset) {
        inputs.accountAsset = account->currentAsset->assetType;
    }
    return inputs;
}

// A quantity as the asset's default symbol steps it, else without decimals.
std::string assetQuantityText(double value, const SymbolInfo* defaultSymbol) {
    if (defaultSymbol != nullptr) {
        const int decimals = defaultSymbol->qtyStepPrecision();
        return NumberFormatting::formatLocalized(decimals, decimals, value);
    }
    char text[64];
    // Rounds to a whole number: 12.6 gives "13". A text longer than the buffer is cut instead of
    // being written past its end.
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

double AssetPanelRowContext::rate(const std::string& from, const std::string& to) const {
    // The names are tested first, so crossRate is never asked about an empty currency name.
    if (from.empty() || to.empty() || !crossRate) {
        return kNaN;
    }
    return crossRate(from, to);
}

// The base class reads the pointer before balance_ takes it over. A null context is replaced by an
// empty one, so context_ can be used without a null check, though its callbacks still have to be
// tested.
AssetPanelRowItem::AssetPanelRowItem(std::shared_ptr<const AssetBalance> balance, bool isTotal,
                                     std::shared_ptr<const AssetPanelRowContext> context)
    : RowItem(balance, isTotal), balance_(std::move(balance)),
      context_(context ? std::move(context) : std::make_shared<const AssetPanelRowContext>()) {}

std::optional<std::string> AssetPanelRowItem::liquidityRateText(double rate) {
    // The fraction is cut, not rounded: 12.7 gives "12" and -0.5 gives "0". NaN and the infinities
    // pass through trunc and are caught by the isfinite test.
    const double whole = std::trunc(rate);
    // 2^63 itself is beyond the range; -2^63 is in it.
    if (!std::isfinite(whole) || whole >= 9223372036854775808.0 || whole < -9223372036854775808.0) {
        return std::nullopt;
    }
    // The range test has to come first, since converting a double that does not fit into long long
    // is undefined behaviour.
    return std::to_string(static_cast<long long>(whole));
}

std::shared_ptr<AssetPanelRowItem>
AssetPanelRowItem::make(std::shared_ptr<const AssetBalance> balance, const ColumnsDictionary& columns,
                        bool isTotal, std::shared_ptr<const AssetPanelRowContext> context) {
    // The cells need a weak pointer to their row, which exists only once a shared_ptr owns it.
    // That is why they are made here and not in the constructor.
    auto row = std::make_shared<AssetPanelRowItem>(std::move(balance), isTotal, std::move(context));
    const std::weak_ptr<RowItem> weakRow = row;
    // A key without a column gives an empty weak pointer. The cell is made all the same, because
    // refreshCells uses the cells without null checks.
    const auto columnOf = [&](const char* key) { return std::weak_ptr<ColumnItem>(columns.column(key)); };
    const auto plain = [&](const char* key) { return std::make_shared<CellItem>(weakRow, columnOf(key)); };
    const auto decimal = [&](const char* key) {
        return std::make_shared<DecimalCellItem>(weakRow, columnOf(key));
    };
    row->account = plain("panel.assets.account");
    row->assetName = plain("panel.assets.assetName");
    row->defaultSymbol = plain("panel.assets.defaultSymbol");
    row->exchange = plain("common.trading.exchange");
    row->startDayQty = plain("panel.assets.startDayQty");
    row->startDayQtyForMarginAvailable = plain("panel.assets.startDayQtyForMargin");
    row->liquidityRate = plain("panel.assets.liquidityRate");
    row->todayTradedQty = plain("panel.assets.todayTradedQty");
    row->availableQtyForSell = plain("panel.assets.availableQtyForSell");
    row->currentQty = plain("panel.assets.currentQty");
    row->currentPrice = decimal("panel.assets.currentPrice");
    row->currentValue = decimal("panel.assets.currentValue");
    row->currentValueForSell = decimal("panel.assets.currentValueForSell");
    row->sellExchange = std::make_shared<ComboBoxCellItem>(weakRow, columnOf("panel.assets.sellExchange"));
    row->sellAsset = std::make_shared<ButtonCellItem>(weakRow, columnOf("panel.assets.sellAsset"));
    // Only a starting state: a refresh with a balance decides it again.
    row->sellAsset->isActive = true;
    row->sellAsset->imgName = "assetsSellIcon";
    row->sellAsset->imgSize = QSizeF(14, 14);

    // The texts read the balance and its links when they are made; a row
    // that is gone gives none.
    const std::weak_ptr<AssetPanelRowItem> self = row;
    // The formatters are kept by cells that the row owns, so a strong pointer to the row would
    // form a cycle and keep it alive. They also outlive make, so read is captured by copy.
    const auto text = [self](auto read) {
        return [self, read]() -> std::optional<std::string> {
            const auto shown = self.lock();
            if (!shown || !shown->balance_) {
                return std::nullopt;
            }
            return read(*shown, *shown->balance_, assetRowInputs(*shown->balance_, *shown->context_));
        };
    };
    using Inputs = AssetRowInputs;
    // This is the asset type's symbol, not its pricingSymbol. Quantity decimals and the sell
    // button depend on the first; the price, the exchange and the defaultSymbol cell use the
    // second.
    const auto defaultOf = [](const Inputs& in) {
        return in.assetType && in.cache ? in.assetType->symbol(*in.cache) : nullptr;
    };
    row->assetName->setFormatterString(
        text([](const AssetPanelRowItem&, const AssetBalance& b, const Inputs&) { return b.assetName; }));
    row->account->setFormatterString(text(
        [](const AssetPanelRowItem&, const AssetBalance& b, const Inputs&) -> std::optional<std::string> {
            const auto owner = b.account.lock();
            return owner ? std::optional<std::string>(owner->name) : std::nullopt;
        }));
    row->defaultSymbol->setFormatterString(text(
        [](const AssetPanelRowItem&, const AssetBalance&, const Inputs& in) -> std::optional<std::string> {
            return in.pricing ? std::optional<std::string>(in.pricing->symbol()) : std::nullopt;
        }));
    row->exchange->setFormatterString(text(
        [](const AssetPanelRowItem&, const AssetBalance&, const Inputs& in) -> std::optional<std::string> {
            return in.pricing && in.pricing->instrument()
                       ? std::optional<std::string>(in.pricing->instrument()->tradingEx)
                       : std::nullopt;
        }));
    // Takes a plain function pointer, so the readers below cannot capture anything. What they need
    // beyond the balance, such as isTotal, reaches them through the row argument.
    const auto quantity = [text, defaultOf](double (*read)(const AssetPanelRowItem&, const AssetBalance&)) {
        return text([read, defaultOf](const AssetPanelRowItem& r, const AssetBalance& b,
                                      const Inputs& in) -> std::optional<std::string> {
            // The temporary from defaultOf lives until the end of this full expression, so the raw
            // pointer stays valid during the call. Without a symbol it is null and the
            // whole-number form is used.
            return assetQuantityText(read(r, b), defaultOf(in).get());
        });
    };
    row->startDayQty->setFormatterString(
        quantity([](const AssetPanelRowItem&, const AssetBalance& b) { return b.startDayQty; }));
    row->startDayQtyForMarginAvailable->setFormatterString(quantity(
        [](const AssetPanelRowItem&, const AssetBalance& b) { return b.startDayQtyForMarginAvailable; }));
    row->todayTradedQty->setFormatterString(
        quantity([](const AssetPanelRowItem&, const AssetBalance& b) { return b.todayTradedQty; }));
    row->availableQtyForSell->setFormatterString(
        quantity([](const AssetPanelRowItem& r, const AssetBalance& b) {
            // A total row has its own summed field; other rows ask the balance to work the
            // quantity out.
            return r.isTotal ? b.availableQtyForSellTotal : b.availableQty();
        }));
    row->currentQty->setFormatterString(
        quantity([](const AssetPanelRowItem&, const AssetBalance& b) { return b.currentQty(); }));
    row->liquidityRate->setFormatterString(text(
        [](const AssetPanelRowItem&, const AssetBalance&, const Inputs& in) -> std::optional<std::string> {
            // There is no text without an asset type, nor for a rate that liquidityRateText turns
            // down.
            return in.assetType ? liquidityRateText(in.assetType->liquidityRate) : std::nullopt;
        }));

    // The keys repeat those the cells were made with. Changing one in a single place would put a
    // cell's own column reference and its place in the row out of step.
    const std::pair<const char*, std::shared_ptr<CellItem>> cells[] = {
        {"panel.assets.account", row->account},
        {"panel.assets.assetName", row->assetName},
        {"panel.assets.defaultSymbol", row->defaultSymbol},
        {"common.trading.exchange", row->exchange},
        {"panel.assets.startDayQty", row->startDayQty},
        {"panel.assets.startDayQtyForMargin", row->startDayQtyForMarginAvailable},
        {"panel.assets.liquidityRate", row->liquidityRate},
        {"panel.assets.todayTradedQty", row->todayTradedQty},
        {"panel.assets.availableQtyForSell", row->availableQtyForSell},
        {"panel.assets.currentQty", row->currentQty},
        {"panel.assets.currentPrice", row->currentPrice},
        {"panel.assets.currentValue", row->currentValue},
        {"panel.assets.currentValueForSell", row->currentValueForSell},
        {"panel.assets.sellExchange", row->sellExchange},
        {"panel.assets.sellAsset", row->sellAsset},
    };
    for (const auto& [key, cell] : cells) {
        // A cell whose column is missing is not filed in the row, but the row's member still holds
        // it.
        if (const std::shared_ptr<ColumnItem> column = columns.column(key)) {
            row->setCell(column->tag, cell);
        }
    }
    // Has to follow the creation and filing of the cells, so that the first update finds them in
    // place.
    row->updateCells();
    return row;
}

bool AssetPanelRowItem::belongsToAccount() const { return !isTotal && balance_ != nullptr; }

// Empty when the row has no balance or the account no longer exists.
std::optional<std::string> AssetPanelRowItem::accountID() const {
    const auto owner = balance_ ? balance_->account.lock() : nullptr;
    return owner ? std::optional<std::string>(std::to_string(owner->accountID)) : std::nullopt;
}

bool AssetPanelRowItem::refreshCells() {
    if (!balance_) {
        // Without a balance the cells keep what they had.
        return false;
    }
    const AssetBalance& b = *balance_;
    const AssetRowInputs in = assetRowInputs(b, *context_);
    const double s = b.startDayQty;
    const double t = b.todayTradedQty;
    const double available = b.availableQty();
    const SymbolInfo* pricing = in.pricing.get();
    const QuoteSnapshot quote = pricing != nullptr ? pricing->quote() : nullptr;
    // NaN without a pricing symbol or a quote. The priced flag below tests the number itself,
    // which also covers a quote whose last price is NaN.
    const double price = quote ? quote->lastPrice() : kNaN;
    const std::string accountCurrency = in.accountAsset ? in.accountAsset->name : std::string();
    const bool priced = pricing != nullptr && !std::isnan(price);

    double value = kNaN;
    double availableValue = kNaN;
    double forSale = kNaN;
    std::string currency = accountCurrency;
    if (isTotal) {
        // A sum of 0 counts as unknown and becomes NaN, here and for forSale. value is not worked
        // out for a total row and stays NaN.
        availableValue = b.availableQtyForSellTotal != 0 ? b.availableQtyForSellTotal : kNaN;
        forSale = b.currVolumeForSellTotal != 0 ? b.currVolumeForSellTotal : kNaN;
        currency = b.totalCurrency;
    } else if (priced) {
        const std::string quoted = pricing->instrument() ? pricing->instrument()->exp2 : std::string();
        // Converts from the pricing instrument's exp2 currency to the account's: with s = 10, t =
        // -4, price 50 and rate 1.2 the result is 1.2 * 6 * 50 = 360. An empty name on either side
        // makes the rate, and so the value, NaN.
        value = context_->rate(quoted, accountCurrency) * (s + t) * price;
        availableValue = available;
        // Going through context_->rate gives empty currency names the same NaN here as above.
        // Without crossRate the balance is not asked at all.
        forSale = in.cache && context_->crossRate
                      ? b.availableValue(*in.cache,
                                         [this](const std::string& from, const std::string& to) {
                                             return context_->rate(from, to);
                                         })
                      : kNaN;
    }

    // These calls hand over the raw numbers; the texts of the same cells come from the formatters
    // set in make.
    startDayQty->configure(s, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    startDayQtyForMarginAvailable->configure(b.startDayQtyForMarginAvailable, std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt, true);
    liquidityRate->configure(in.assetType ? std::optional<double>(in.assetType->liquidityRate) : std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    todayTradedQty->configure(t, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    availableQtyForSell->configure(availableValue, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                   true);
    currentQty->configure(s + t, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    const std::optional<int> pricePrecision =
        pricing != nullptr ? std::optional<int>(pricing->pricePrecision(price)) : std::nullopt;
    currentPrice->configure(pricing != nullptr ? price : kNaN, pricePrecision, pricePrecision, std::nullopt,
                            std::nullopt, true);
    // An empty currency name means no suffix at all, not an empty one.
    const std::optional<std::string> suffix =
        currency.empty() ? std::nullopt : std::optional<std::string>(currency);
    const double step = in.accountAsset ? in.accountAsset->minChange : 0;
    for (DecimalCellItem* cell : {currentValue.get(), currentValueForSell.get()}) {
        // Both money cells get the same suffix, step and type; the pointer comparison picks value
        // for the first and forSale for the second.
        cell->configure(cell == currentValue.get() ? value : forSale, std::nullopt, std::nullopt, suffix,
                        std::nullopt, false);
        cell->tickSize = step;
        cell->type = CellItemType::rounding;
    }
    // Without a cache the list is absent, which is not the same as an empty list.
    sellExchange->items = in.cache ? b.exchanges(*in.cache) : std::nullopt;
    sellExchange->isNeedUpdate = true;
    // Selling needs the asset's default symbol, so the button is inactive while the cache or the
    // asset type is missing or the symbol lookup gives null.
    sellAsset->isActive = in.assetType && in.cache && in.assetType->symbol(*in.cache) != nullptr;
    // The texts follow the links as they are now.
    for (CellItem* cell : {account.get(), assetName.get(), defaultSymbol.get(), exchange.get(),
                           startDayQty.get(), startDayQtyForMarginAvailable.get(), liquidityRate.get(),
                           todayTradedQty.get(), availableQtyForSell.get(), currentQty.get()}) {
        // Set whatever the numbers did: a text can change through a linked name or symbol while
        // the number handed to configure stays the same.
        cell->isNeedUpdate = true;
    }
    // True says that there was a balance to read, not that a number changed.
    return true;
}

} // namespace quantelo
