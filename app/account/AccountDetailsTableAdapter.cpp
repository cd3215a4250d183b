/*
 * Fills the account details table: it keeps a name and value row per figure, writes the figures of
 * an account and its asset account into the cells, and decides which rows stand in which group.
 * The fixed rows and the group titles are made once, from two static lists, and reused.
 * updateValues() writes the cells and rebuildRows() lists the rows; many risk rows are listed only
 * when their cell holds a value, so values have to be written before the rebuild. Rows that depend
 * on lists in the account records are made anew at each rebuild. Work on rows and values belongs
 * to the main thread.
 */
#include "account/AccountDetailsTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AccountTexts.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "protocol/InstrumentEnums.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

namespace quantelo {

namespace {

// Serves both as the translation key of the caption and as the tail of each volume limit row's
// key, so changing it changes the keys the rows are found by too.
constexpr const char* kVolumeLimitKey = "panel.accounts.VolumeLimit.volumeLimit";
// The catalogue's available funds row has this same text as its key. The unnamed buying power rows
// add a suffix to it so as not to replace that row in accountRowItemsDictionary.
constexpr const char* kAvailableMarginKey = "panel.accounts.AvailableMargin";

using TextSource = std::function<std::optional<std::string>()>;

// The closure owns its text, so the cell may ask for it at any later time. The text is fixed at
// this moment: a translation passed in stays in the language it was made in until the next update.
TextSource fixedText(std::string text) {
    return [text = std::move(text)]() -> std::optional<std::string> { return text; };
}

// The group of a custom item by its key: the asset balance fields by kind,
// every other key among the outside risk fields.
TableGroup AccountDetailsTableAdapter::*customGroupOf(const std::string& key) {
    using A = AccountDetailsTableAdapter;
    // The map holds pointers to members, not to groups, so a single static map serves each
    // adapter; the caller applies the result to its own object.
    static const std::unordered_map<std::string, TableGroup A::*> groups = {
        {"TR_OAL", &A::assetPortfolioTableGroup},
        {"TR_T1B", &A::assetPortfolioTableGroup},
        {"TR_T2B", &A::assetPortfolioTableGroup},
        {"TR_ASN", &A::assetPortfolioTableGroup},
        {"TR_CHS", &A::assetStocksTableGroup},
        {"TR_CHST1", &A::assetStocksTableGroup},
        {"TR_CHST2", &A::assetStocksTableGroup},
        {"TR_CBK", &A::assetStocksTableGroup},
        {"TR_CBKT1", &A::assetStocksTableGroup},
        {"TR_CBKT2", &A::assetStocksTableGroup},
        {"TR_KRD", &A::assetCreditTableGroup},
        {"TR_KRDT1", &A::assetCreditTableGroup},
        {"TR_KRDT2", &A::assetCreditTableGroup},
        {"TR_OZK", &A::assetCreditTableGroup},
        {"TR_OZ1", &A::assetCreditTableGroup},
        {"TR_OZ2", &A::assetCreditTableGroup},
        {"TR_NAK", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_ISL", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_LMT", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_KIL", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_ASL", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_GKZ", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_TPLM", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_TPLMT1", &A::assetCashAndBuyingPowerTableGroup},
        {"TR_TPLMT2", &A::assetCashAndBuyingPowerTableGroup},
    };
    const auto found = groups.find(key);
    return found != groups.end() ? found->second : &A::brennRisksTableGroup;
}

// The value cell's ways of being set: a number in a format, a text, or
// nothing. Setting a number drops a text an earlier update gave the cell;
// each change marks the cell for redrawing.
class ValueCell {
public:
    // A null row leaves cell_ null, which turns every setter into a no-op, so callers need not
    // test their rows. The cell and the asset are only borrowed: use the object at once, while the
    // row and the asset type live.
    ValueCell(const std::shared_ptr<DualRowItem>& row, const AssetType& asset)
        : cell_(row ? row->value().get() : nullptr), asset_(asset) {}

    // The asset's step and name shape the figure, so the same number can read differently for two
    // assets. No value at all is accepted too.
    void money(std::optional<double> value) {
        if (begin()) {
            cell_->configureCut(value, asset_.minChange, asset_.name, false);
        }
    }
    void percent(std::optional<double> value) { number(value, 2, 2, std::string("%"), false); }
    void count(std::optional<double> value) { number(value, 0, 0, std::nullopt, true); }
    void volume(std::optional<double> value) { number(value, 0, 8, std::nullopt, true); }
    void number(std::optional<double> value, std::optional<int> minPrecision, std::optional<int> maxPrecision,
                std::optional<std::string> suffix, bool alwaysPositive) {
        if (begin()) {
            cell_->configure(value, minPrecision, maxPrecision, std::move(suffix), std::nullopt,
                             alwaysPositive);
        }
    }
    // Money rounded to the asset's step, without the nudge away from zero.
    // No number and no text.
    void none() { number(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false); }
    // A text over whatever number the cell holds.
    void text(TextSource source) {
        // begin() is not called here, because it would drop the text and because the number has to
        // stay: a row that shows a text in place of a 0 still counts as holding a number when
        // rebuildRows() asks.
        if (cell_ != nullptr) {
            cell_->setFormatterString(std::move(source));
            cell_->isNeedUpdate = true;
        }
    }

private:
    // The formatter goes first because a text covers the number: a cell that said "Calculating"
    // would go on saying so after its figure arrived. False means that there is no cell to write
    // to.
    bool begin() {
        if (cell_ == nullptr) {
            return false;
        }
        cell_->setFormatterString(nullptr);
        cell_->isNeedUpdate = true;
        return true;
    }
    CellItem* cell_;
    const AssetType& asset_;
};

// A money figure as its row reads it: moved 1e-9 away from zero, then cut
// toward zero to the asset's step, as the money format does.
Decimal shownMoney(double value, double step) {
    // NaN and infinity cannot be cut to a step, so they become the decimal NaN before any
    // arithmetic.
    if (!std::isfinite(value)) {
        return Decimal::notANumber();
    }
    // Zero is not nudged off zero. A step that is zero, negative or not finite cannot be divided
    // by, so the value then stays uncut.
    if (value == 0 || !std::isfinite(step) || !(step > 0)) {
        return Decimal::fromDouble(value);
    }
    static const Decimal nudge = Decimal::fromString("0.000000001");
    // Without the move, binary noise could cost a whole step: with a step of 0.01, a value held as
    // 0.2899999999999 would be cut to 0.28, while the moved one reads 0.29.
    const double moved = value + (value >= 0 ? 1e-9 : -1e-9);
    const Decimal unit = Decimal::fromDouble(step);
    // The cut works on the magnitude, so that both signs go toward zero: -16.6049 with a step of
    // 0.01 becomes 1660 whole steps, 16.60, and gets its sign back below.
    const Decimal cut = Decimal::fromDouble(std::fabs(moved))
                            .adding(nudge)
                            .dividing(unit)
                            .rounded(0, Decimal::RoundingMode::down)
                            .multiplying(unit);
    return moved < 0 ? cut.negated() : cut;
}

// A figure made of others, each signed term as its own row reads it: the
// figure then reads the sum of what they read (24,997.42 of balance and
// -16.6049 of open profit make 24,980.82, not the 24,980.81 that cutting
// the sum gives).
double shownSum(std::initializer_list<double> terms, double step) {
    // Adding as Decimal keeps the cut terms exact, where doubles would turn 0.1 and 0.2 into
    // slightly more than 0.3. Callers negate what is to be subtracted; as the cut is the same for
    // both signs, a negated term takes off just what its own row reads.
    Decimal sum = Decimal::zero();
    for (const double term : terms) {
        sum = sum.adding(shownMoney(term, step));
    }
    return sum.doubleValue();
}

// The bound itself counts: 0 with a least of 0 gives 0, and -1 gives none. A NaN gives none too,
// since the comparison is false.
std::optional<double> whenAtLeast(double value, double least) {
    return value >= least ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// Takes a copy of the settings the table needs. The adapter works from that copy, so a later
// change of the shared settings does not reach it.
AccountDetailsTableAdapter::Branding AccountDetailsTableAdapter::Branding::fromSettings() {
    const KXBrandingSettings& settings = KXBrandingSettings::shared();
    Branding branding;
    branding.forbiddenRows = settings.forbiddenAccountDetailsRows;
    branding.customInfo = settings.defaultAccountCustomInfo;
    branding.showCollateral = settings.showCollateral;
    branding.showInitMarginWithoutWaived = settings.showInitMarginWithoutWaived;
    branding.forciblyShowDailyNet = settings.forciblyShowDailyNet;
    return branding;
}

DynPropertyList AccountDetailsTableAdapter::propertiesOf(const PropertyHolder& holder) {
    // The held pointer may be null whichever kind it is; it then yields an empty list.
    return std::visit(
        [](const auto& held) -> DynPropertyList { return held ? held->getProperties() : DynPropertyList{}; },
        holder);
}

const std::vector<AccountDetailsTableAdapter::CatalogueRow>& AccountDetailsTableAdapter::catalogue() {
    using A = AccountDetailsTableAdapter;
    // Each entry ties a row member to its caption key, short name key and description key, and the
    // caption key is the row's own key as well. makeCatalogue() creates the rows named here and
    // clearValues() walks the same list, so a new row member has to be entered: otherwise it stays
    // null and addRow() passes over it silently.
    static const std::vector<CatalogueRow> rows = {
        {&A::balanceRowItem, "panel.accounts.Balance", "", "panel.accounts.Balance.descr"},
        {&A::projectBalanceRowItem, "panel.accounts.CurBalance", "", "panel.accounts.CurBalance.descr"},
        {&A::balanceAllRisksRowItem, "panel.accounts.BalancePlusAllRisks", "",
         "panel.accounts.BalancePlusAllRisks.descr"},
        {&A::creditValueRowItem, "panel.accounts.CreditValue", "", "panel.accounts.CreditValue.descr"},
        {&A::availableFundsRowItem, "panel.accounts.AvailableMargin", "",
         "panel.accounts.AvailableMargin.descr"},
        {&A::blocketBalanceRowItem, "panel.accounts.LockedBalance", "", "panel.accounts.LockedBalance.descr"},
        {&A::cashBalanceRowItem, "panel.accounts.CashBalance", "", "panel.accounts.CashBalance.descr"},
        {&A::unsettledCashRowItem, "panel.accounts.UnsettledCash", "", "panel.accounts.UnsettledCash.descr"},
        {&A::incomingFundsRowItem, "panel.accounts.incomingFunds", "", "panel.accounts.incomingFunds.descr"},
        {&A::withdrawalRowItem, "panel.accounts.WithdrawalAvailable", "",
         "panel.accounts.WithdrawalAvailable.descr"},
        {&A::interestRateRowItem, "panel.accounts.InterestRate", "", "panel.accounts.InterestRate.descr"},
        {&A::stockValueRowItem, "panel.accounts.StocksValue", "", "panel.accounts.StocksValue.descr"},
        {&A::optionValueRowItem, "panel.accounts.OptionValue", "", "panel.accounts.OptionValue.descr"},
        {&A::collateralRowItem, "panel.accounts.Collateral", "", "panel.accounts.Collateral.descr"},
        {&A::buyingPowerRowItem, "panel.accounts.BuyingPower", "", ""},
        {&A::givenLeverageRowItem, "panel.accounts.givenLeverage", "", ""},
        {&A::openBalanceRowItem, "panel.accounts.OpenBalance", "", "panel.accounts.OpenBalance.descr"},
        {&A::initialMarginReqRowItem, "panel.accounts.MarginUsedNew", "",
         "panel.accounts.MarginUsedNew.descr"},
        {&A::initialMarginReqPercentRowItem, "panel.accounts.CurMargin", "",
         "panel.accounts.CurMargin.descr"},
        {&A::maintMarginReqPercentRowItem, "panel.accounts.MaintMargin", "",
         "panel.accounts.MaintMargin.descr"},
        {&A::warnMarginReqPercentRowItem, "panel.accounts.WarnMarginReqPercent", "",
         "panel.accounts.WarnMarginReqPercent.descr"},
        {&A::marginAvailableRowItem, "panel.accounts.MarginAvailableReal", "",
         "panel.accounts.MarginAvailableReal.descr"},
        {&A::marginWarningLevelRowItem, "panel.accounts.marginWarnPercent", "",
         "panel.accounts.marginWarnPercent.descr"},
        {&A::warningMarginRowItem, "panel.accounts.MarginWarning", "", "panel.accounts.MarginWarning.descr"},
        {&A::maintMarginReqRowItem, "panel.accounts.MarginMaintMarginReq", "",
         "panel.accounts.MarginMaintMarginReq.descr"},
        {&A::warnMarginReqRowItem, "panel.accounts.WarnMarginReq", "", "panel.accounts.WarnMarginReq.descr"},
        {&A::blocketStocksRowItem, "panel.accounts.BlockedForStocksNew", "", ""},
        {&A::stocksOrderReqRowItem, "panel.accounts.stocksOrderReq", "", ""},
        {&A::optionPremiumReqRowItem, "panel.accounts.OptionPremiumReq", "",
         "panel.accounts.OptionPremiumReq.descr"},
        {&A::stopOutLevelRowItem, "panel.accounts.StopOutLevel", "", "panel.accounts.StopOutLevel.descr"},
        {&A::waivedMarginRowItem, "panel.accounts.WaivedMargin", "", "panel.accounts.WaivedMargin.descr"},
        {&A::beforeWarnMarginRowItem, "panel.accounts.BeforeWarnMargin", "",
         "panel.accounts.BeforeWarnMargin.descr"},
        {&A::initMarginWithoutWaivedRowItem, "panel.accounts.MarginWithoutWaived",
         "panel.accounts.short.MarginWithoutWaived", "panel.accounts.MarginWithoutWaived.descr"},
        {&A::stopOutValueRowItem, "panel.accounts.MarginStopOutValue", "",
         "panel.accounts.MarginStopOutValue.descr"},
        {&A::openGrossRowItem, "panel.accounts.Profit", "", "panel.accounts.Profit.descr"},
        {&A::openNetRowItem, "panel.accounts.ProfitNet", "", "panel.accounts.ProfitNet.descr"},
        {&A::positionsRowItem, "panel.accounts.Positions", "", "panel.accounts.Positions.descr"},
        {&A::ordersRowItem, "panel.accounts.Orders", "", "panel.accounts.Orders.descr"},
        {&A::todayGrossRowItem, "panel.accounts.GrossPNl", "", "panel.accounts.GrossPNL.descr"},
        {&A::todayNetRowItem, "panel.accounts.BeginBalance", "", "panel.accounts.BeginBalance.descr"},
        {&A::todayFeesRowItem, "panel.accounts.TodayFees", "", "panel.accounts.TodayFees.descr"},
        {&A::todayTradesRowItem, "panel.accounts.TodayTrades", "", "panel.accounts.TodayTrades.descr"},
        {&A::todayVolumeRowItem, "panel.accounts.TodayVolume", "", "panel.accounts.TodayVolume.descr"},
        {&A::todayRebatesRowItem, "panel.accounts.TodayRebates", "", "panel.accounts.TodayRebates.descr"},
        {&A::tradingStatusRowItem, "panel.accounts.CurrentStatus", "", ""},
        {&A::dailyProfitTargetRowItem, "panel.accounts.DailyProfitTarget", "",
         "panel.accounts.DailyProfitTarget.descr"},
        {&A::dailyLossLimitRowItem, "panel.accounts.DailyLossLimit", "",
         "panel.accounts.DailyLossLimit.descr"},
        {&A::dailyLossRowItem, "panel.accounts.DailyLoss", "", "panel.accounts.DailyLoss.descr"},
        {&A::weeklyLossLimitRowItem, "panel.accounts.WeeklyLossLimit", "",
         "panel.accounts.WeeklyLossLimit.descr"},
        {&A::weeklyLossRowItem, "panel.accounts.WeeklyLoss", "", "panel.accounts.WeeklyLoss.descr"},
        {&A::trailingDrawdownLevelRowItem, "panel.accounts.TrailingDrawdownLevel", "",
         "panel.accounts.TrailingDrawdownLevel.descr"},
        {&A::maxPositionsRowItem, "panel.accounts.MaxPositions", "", "panel.accounts.MaxPositions.descr"},
        {&A::maxPendingOrdersRowItem, "panel.accounts.MaxPendingOrders", "",
         "panel.accounts.MaxPendingOrders.descr"},
        {&A::maxOrderCapitalRowItem, "panel.accounts.MaxOrderCapital", "",
         "panel.accounts.MaxOrderCapital.descr"},
        {&A::totalMaxPositionQtyRowItem, "panel.accounts.TotalMaxPositionQty", "",
         "panel.accounts.TotalMaxPositionQty.descr"},
        {&A::unrealizedLossLimitRowItem, "panel.accounts.UnrealizedLossLimit", "",
         "panel.accounts.UnrealizedLossLimit.descr"},
        {&A::unrealizedLossRowItem, "panel.accounts.UnrealizedLoss", "",
         "panel.accounts.UnrealizedLoss.descr"},
        {&A::maxOrderAmountRowItem, "panel.accounts.MaxOrderAmount", "",
         "panel.accounts.MaxOrderAmount.descr"},
        {&A::maxOrdersPerDayRowItem, "panel.accounts.MaxOrdersPerDay", "",
         "panel.accounts.MaxOrdersPerDay.descr"},
        {&A::dayTradingPatternRowItem,
         "panel.accounts.accountDetails.RiskManagement.DayTraderPatternProtection", "", nullptr},
        {&A::availableDayTradesRowItem, "panel.accounts.accountDetails.RiskManagement.AvailableDayTrades", "",
         nullptr},
        {&A::maxRelativeDrawdownLevelRowItem, "panel.accounts.maxRelativeDrawdownLevel", "",
         "panel.accounts.maxRelativeDrawdownLevel.descr"},
        {&A::lossLimitPerTradeRowItem, "panel.accounts.lossLimitPerTrade", "",
         "panel.accounts.lossLimitPerTrade.descr"},
    };
    // The same static list is returned on each call. It holds no translated text, only keys, so it
    // does not depend on the language.
    return rows;
}

const std::vector<AccountDetailsTableAdapter::GroupTitle>& AccountDetailsTableAdapter::groupTitles() {
    using A = AccountDetailsTableAdapter;
    // Besides the titles, this list drives the emptying of the groups in rebuildRows() and the
    // recolouring. A group left out would keep its old rows and gather them twice at the next
    // rebuild. The order on the screen is not taken from here but from the order in which
    // rebuildRows() lists the groups.
    static const std::vector<GroupTitle> groups = {
        {&A::generalTableGroup, "panel.accountDetails.Groups.1.General"},
        {&A::marginTableGroup, "panel.accountDetails.Groups.2.Margin"},
        {&A::accountTableGroup, "panel.accountDetails.Groups.3.AccountActivity"},
        {&A::todayTableGroup, "panel.accountDetails.Groups.4.TodayResults"},
        {&A::riskTableGroup, "panel.accountDetails.Groups.5.RiskManagement"},
        {&A::brennRisksTableGroup, "panel.accountDetails.Groups.7.AccountDetails"},
        {&A::assetPortfolioTableGroup, "panel.accountDetails.Groups.8.Portfolio"},
        {&A::assetStocksTableGroup, "panel.accountDetails.Groups.9.Stocks"},
        {&A::assetCreditTableGroup, "panel.accountDetails.Groups.10.Credit"},
        {&A::assetCashAndBuyingPowerTableGroup, "panel.accountDetails.Groups.11.CashAndBuyingPower"},
    };
    return groups;
}

// Only stores what it is given. The object is usable once initWithRowDelegate() has added the
// columns, the theme observer and the rows.
AccountDetailsTableAdapter::AccountDetailsTableAdapter(DualRowDelegate* owner, QObject* lifetime,
                                                       SessionLookups lookups, Branding branding)
    : dualRowsDelegate_(owner), delegateLifetime_(lifetime), lookups_(std::move(lookups)),
      branding_(std::move(branding)) {}

AccountDetailsTableAdapter::~AccountDetailsTableAdapter() = default;

std::shared_ptr<AccountDetailsTableAdapter>
AccountDetailsTableAdapter::initWithRowDelegate(DualRowDelegate* owner, QObject* lifetime,
                                                SessionLookups lookups, Branding branding) {
    assertOnMainThread();
    std::shared_ptr<AccountDetailsTableAdapter> adapter(
        new AccountDetailsTableAdapter(owner, lifetime, std::move(lookups), std::move(branding)));
    // The columns and the filters; no rows are loaded.
    adapter->setUp(false);
    // The adapter stores the observer itself, so a strong pointer in the callback would form a
    // cycle and keep both alive for good.
    const std::weak_ptr<AccountDetailsTableAdapter> weak = adapter;
    adapter->themeObserver_ = observeColorTheme([weak](const Notification&) {
        if (const auto held = weak.lock()) {
            held->changeColorTheme();
        }
    });
    // Must follow setUp(), because each row is built from the columns made there.
    adapter->makeCatalogue();
    return adapter;
}

// Captions, short names and descriptions are translated here, once, so the rows carry the language
// that was active when this ran.
void AccountDetailsTableAdapter::makeCatalogue() {
    for (const CatalogueRow& entry : catalogue()) {
        const std::string caption = localized(entry.captionKey);
        std::optional<std::string> shortName;
        if (*entry.shortNameKey != '\0') {
            shortName = localized(entry.shortNameKey);
        }
        std::optional<std::string> overview;
        // Three cases: nullptr gives an empty description, as for the day trader pattern row; an
        // empty key repeats the caption, as for buying power; any other key is translated.
        if (entry.descriptionKey == nullptr) {
            overview = std::string();
        } else if (*entry.descriptionKey == '\0') {
            overview = caption;
        } else {
            overview = localized(entry.descriptionKey);
        }
        // The row's key is the untranslated caption key, so a row is found under the same key in
        // every language.
        this->*entry.field =
            makeRow(std::make_shared<DualRow>(caption, std::string(entry.captionKey), shortName, overview));
    }
    for (const GroupTitle& entry : groupTitles()) {
        TableGroup& group = this->*entry.group;
        // Groups start unfolded. The drawn title is refreshed last, after the name it shows has
        // been set.
        group.isOpen = true;
        group.name = QString::fromStdString(localized(entry.titleKey));
        group.updateAttributedTitle();
    }
}

void AccountDetailsTableAdapter::createColumns() {
    // Both columns go into columnsDictionary, which makeRow() hands to each row, so they have to
    // exist before the first row is made.
    for (const char* identifier : {DualRowItem::kNameIdentifier, DualRowItem::kValueIdentifier}) {
        columnsDictionary.append(std::make_shared<ColumnItem>(
            identifier, false, true, Qt::AlignRight | Qt::AlignVCenter, ColumnFilterType::none, false));
    }
}

DualRowDelegate* AccountDetailsTableAdapter::dualRowsDelegate() const {
    // The raw delegate pointer is given out only while the lifetime object is there, so a caller
    // has to be ready for nullptr. addRow() applies the same rule to each line.
    return delegateLifetime_ ? dualRowsDelegate_ : nullptr;
}

std::shared_ptr<DualRowItem> AccountDetailsTableAdapter::makeRow(std::shared_ptr<DualRow> line) {
    return DualRowItem::create(std::move(line), columnsDictionary);
}

bool AccountDetailsTableAdapter::forbids(AccountDetailsInfoData field) const {
    const auto& forbidden = branding_.forbiddenRows;
    return std::find(forbidden.begin(), forbidden.end(), field) != forbidden.end();
}

// ---- Rows

void AccountDetailsTableAdapter::addRow(const std::shared_ptr<DualRowItem>& row, TableGroup& group,
                                        AccountDetailsInfoData field) {
    // A forbidden row is dropped from everything at once: the group, the full row list, the
    // property holders and the lookup by key. Null is accepted so that rebuildRows() need not test
    // its members.
    if (!row || forbids(field)) {
        return;
    }
    const std::shared_ptr<DualRow>& line = row->line();
    // A hidden line is left out of the group that is shown, yet goes on into the lists below, so
    // it can still be found by its key and among the property holders.
    if (line && !line->hidden) {
        group.objects.push_back(row);
    }
    arrayRowItems.push_back(row);
    // The filter is applied anew after each change of arrayRowItems, here as in rebuildRows(), so
    // that the filtered view does not lag behind the list.
    applyFilter();
    if (line) {
        if (delegateLifetime_) {
            line->setDelegate(dualRowsDelegate_, delegateLifetime_);
        } else {
            line->setDelegate(nullptr, nullptr);
        }
        propertyHolders.emplace_back(line);
        // A later row with the same key replaces the earlier one in this lookup, though both stand
        // in the table. That is why generated rows need keys of their own.
        accountRowItemsDictionary[line->key] = row;
    }
}

void AccountDetailsTableAdapter::addSeparator() {
    // The list of holders thus never starts with a separator, even when the first groups add no
    // rows.
    if (!propertyHolders.empty()) {
        propertyHolders.emplace_back(std::make_shared<RowItemSeparator>());
    }
}

void AccountDetailsTableAdapter::applyGroupColors() {
    // The groups' drawn titles take the new colour too: the table is given
    // these groups again at each rebuild of its rows.
    for (const GroupTitle& entry : groupTitles()) {
        TableGroup& group = this->*entry.group;
        group.updateColors();
        // A title is redrawn only if one had been drawn before; a group without a drawn title just
        // takes the new colours.
        if (group.attributedStringValue) {
            group.updateAttributedTitle();
        }
    }
}

// The result holds copies of the groups, in the order the code below lists them. The row items
// inside are shared, so values written later still reach the cells shown, while rows added or
// dropped later need another rebuild.
std::vector<TableGroup> AccountDetailsTableAdapter::rebuildRows() {
    assertOnMainThread();
    std::vector<TableGroup> result;
    // Returns before anything is cleared, so without an account the earlier lists stay as they
    // were and the caller gets no groups.
    if (!account || !assetAccount) {
        return result;
    }
    // With external risk the general, activity and risk groups are left out, the margin group is
    // filled but not listed, and today's results hold at most the daily net. The custom groups do
    // not depend on it.
    const bool externalRisk = account->rules.functionExtRisk;
    const bool multiAsset = account->accountType == AccountType::multiAsset;
    arrayRowItems.clear();
    applyFilter();
    propertyHolders.clear();
    // The groups are reused from rebuild to rebuild, so their old rows have to go first; otherwise
    // each row would appear once more every time.
    for (const GroupTitle& entry : groupTitles()) {
        (this->*entry.group).objects.clear();
    }
    // Copies the group as it is at this moment, so the call has to come after the group's last
    // addRow(). An empty group gets no title in the table.
    const auto listIfFilled = [&result](const TableGroup& group) {
        if (!group.objects.empty()) {
            result.push_back(group);
        }
    };
    // Tells whether updateValues() has put a number into the row. A limit that does not apply was
    // written with none() and so keeps its row out of the table.
    const auto hasNumber = [](const std::shared_ptr<DualRowItem>& row) {
        return row && row->value() && row->value()->realValue().has_value();
    };
    using F = AccountDetailsInfoData;

    if (!externalRisk) {
        TableGroup& general = generalTableGroup;
        addRow(balanceRowItem, general, F::balance);
        addRow(projectBalanceRowItem, general, F::projectBalance);
        addRow(balanceAllRisksRowItem, general, F::balanceAllRisks);
        addRow(creditValueRowItem, general, F::creditValue);
        addRow(availableFundsRowItem, general, F::availableFunds);
        // These rows stand right below the available funds: first the entries for equities, then
        // those for buying options.
        addBuyingPowerRows(true);
        addBuyingPowerRows(false);
        addRow(blocketBalanceRowItem, general, F::blocketBalance);
        addRow(cashBalanceRowItem, general, F::cashBalance);
        addRow(stockValueRowItem, general, F::stockValue);
        addRow(unsettledCashRowItem, general, F::unsettledCash);
        addRow(incomingFundsRowItem, general, F::incomingFunds);
        addRow(withdrawalRowItem, general, F::withdrawal);
        addRow(interestRateRowItem, general, F::interestRate);
        addRow(optionValueRowItem, general, F::optionValue);
        // Two settings decide here: the row has to be switched on by showCollateral and must also
        // not be among the forbidden rows.
        if (branding_.showCollateral) {
            addRow(collateralRowItem, general, F::collateral);
        }
        addRow(buyingPowerRowItem, general, F::buyingPower);
        addRow(givenLeverageRowItem, general, F::givenLeverage);
        addRow(openBalanceRowItem, general, F::openBalance);
        listIfFilled(general);
    }

    // The margin group is listed by its first rows: the rows added after the
    // test show only when it was listed then.
    {
        TableGroup& margin = marginTableGroup;
        // With external risk this stays false. The rows added further down then still enter
        // arrayRowItems and the property holders, but the group itself is not shown.
        bool listed = false;
        if (!externalRisk) {
            addSeparator();
            addRow(blocketStocksRowItem, margin, F::blocketStocks);
            addRow(initialMarginReqRowItem, margin, F::initialMarginReq);
            addRow(initialMarginReqPercentRowItem, margin, F::initialMarginReqPercent);
            addRow(marginAvailableRowItem, margin, F::marginAvailable);
            addRow(warningMarginRowItem, margin, F::warningMargin);
            addRow(marginWarningLevelRowItem, margin, F::marginWarningLevel);
            addRow(maintMarginReqRowItem, margin, F::maintMarginReq);
            addRow(maintMarginReqPercentRowItem, margin, F::maintMarginReqPercent);
            addRow(stocksOrderReqRowItem, margin, F::stocksOrderReq);
            addRow(optionPremiumReqRowItem, margin, F::optionPremiumReq);
            if (!margin.objects.empty()) {
                listed = true;
            }
        }
        if (account->stopOutLevel != 0) {
            addRow(stopOutLevelRowItem, margin, F::stopOutLevel);
        }
        // The test asks whether a waived margin is present, not how large it is. Multi-asset
        // accounts do not get the row.
        if (account->waivedMargin && !multiAsset) {
            addRow(waivedMarginRowItem, margin, F::waivedMargin);
        }
        if (!externalRisk) {
            addRow(warnMarginReqRowItem, margin, F::warnMarginReq);
            addRow(warnMarginReqPercentRowItem, margin, F::warnMarginReqPercent);
            addRow(beforeWarnMarginRowItem, margin, F::beforeWarnMargin);
        }
        if (branding_.showInitMarginWithoutWaived && !multiAsset) {
            addRow(initMarginWithoutWaivedRowItem, margin, F::initialMarginWithoutWaived);
        }
        addRow(stopOutValueRowItem, margin, F::stopOutValue);
        if (listed) {
            // Listed as it is now, with the rows added after the test.
            result.push_back(margin);
        }
    }

    if (!externalRisk) {
        TableGroup& activity = accountTableGroup;
        addSeparator();
        addRow(openGrossRowItem, activity, F::openGross);
        addRow(openNetRowItem, activity, F::openNet);
        addRow(positionsRowItem, activity, F::positions);
        addRow(ordersRowItem, activity, F::orders);
        listIfFilled(activity);
    }

    {
        TableGroup& today = todayTableGroup;
        addSeparator();
        if (!externalRisk) {
            addRow(todayGrossRowItem, today, F::todayGross);
            addRow(todayNetRowItem, today, F::todayNet);
            addRow(todayFeesRowItem, today, F::todayFees);
            addRow(todayVolumeRowItem, today, F::todayVolume);
            addRow(todayTradesRowItem, today, F::todayTrades);
            addRow(todayRebatesRowItem, today, F::todayRebates);
        } else if (branding_.forciblyShowDailyNet) {
            addRow(todayNetRowItem, today, F::todayNet);
        }
        listIfFilled(today);
    }

    if (!externalRisk) {
        TableGroup& risk = riskTableGroup;
        addSeparator();
        // Added without a number test, because this row carries a text and its number is always
        // none; the test used for the limits would hide it.
        addRow(tradingStatusRowItem, risk, F::tradingStatus);
        // The order of this array is the order on the screen. Each row is paired with its field so
        // that a single loop can apply both the number test and the branding's ban.
        const std::pair<std::shared_ptr<DualRowItem>, F> limits[] = {
            {dailyProfitTargetRowItem, F::dailyProfitTarget},
            {dailyLossLimitRowItem, F::dailyLossLimit},
            {dailyLossRowItem, F::dailyLoss},
            {weeklyLossLimitRowItem, F::weeklyLossLimit},
            {weeklyLossRowItem, F::weeklyLoss},
            {trailingDrawdownLevelRowItem, F::trailingDrawdownLevel},
            {maxPositionsRowItem, F::maxPositions},
            {maxPendingOrdersRowItem, F::maxPendingOrders},
            {maxOrderCapitalRowItem, F::maxOrderCapital},
            {totalMaxPositionQtyRowItem, F::totalMaxPositionQty},
            {maxOrderAmountRowItem, F::maxOrderAmount},
            {maxOrdersPerDayRowItem, F::maxOrdersPerDay},
            {unrealizedLossLimitRowItem, F::unrealizedLossLimit},
            {unrealizedLossRowItem, F::unrealizedLoss},
        };
        for (const auto& [row, field] : limits) {
            if (hasNumber(row)) {
                addRow(row, risk, field);
            }
        }
        // This row shows Enabled or Disabled and has no number, so its text is what tells whether
        // it applies.
        if (dayTradingPatternRowItem && dayTradingPatternRowItem->value() &&
            dayTradingPatternRowItem->value()->stringValue().has_value()) {
            addRow(dayTradingPatternRowItem, risk, F::dayTradingPattern);
        }
        // Kept apart from the limits above so that these rows come after the day trader pattern
        // row.
        const std::pair<std::shared_ptr<DualRowItem>, F> dayTrading[] = {
            {availableDayTradesRowItem, F::availableDayTrades},
            {maxRelativeDrawdownLevelRowItem, F::maxRelativeDrawdownLevel},
            {lossLimitPerTradeRowItem, F::lossLimitPerTrade},
        };
        for (const auto& [row, field] : dayTrading) {
            if (hasNumber(row)) {
                addRow(row, risk, field);
            }
        }
        addVolumeLimitRows();
        listIfFilled(risk);
    }

    // Cleared before addCustomRows() fills it again; otherwise updateValues() would go on writing
    // to rows that are no longer shown.
    customDataRowItems.clear();
    addCustomRows();
    // Listed only now, because addCustomRows() may put a row into any of these five groups.
    for (TableGroup* group : {&assetPortfolioTableGroup, &assetStocksTableGroup, &assetCreditTableGroup,
                              &assetCashAndBuyingPowerTableGroup, &brennRisksTableGroup}) {
        listIfFilled(*group);
    }
    return result;
}

void AccountDetailsTableAdapter::addBuyingPowerRows(bool equities) {
    // The asset type gives the step and the name for the money format, so no rows are made without
    // it.
    if (!assetAccount || !assetAccount->assetType) {
        return;
    }
    const AssetType& asset = *assetAccount->assetType;
    // For the second unnamed entry the position is 1, so its key ends in ".equities1" or
    // ".options1". A named entry uses its name as both caption and key.
    const auto add = [&](const std::optional<std::string>& name, std::optional<double> availableMargin,
                         std::size_t position) {
        // A row without a name is keyed by its list and place, never by a
        // translated caption: such rows would share one key.
        const std::string key = name ? *name
                                     : std::string(kAvailableMarginKey) +
                                           (equities ? ".equities" : ".options") + std::to_string(position);
        const std::string caption = name ? *name : localized(kAvailableMarginKey);
        auto row = makeRow(std::make_shared<DualRow>(caption, key));
        // The figure is written here because updateValues() does not know these rows; they get new
        // figures when a rebuild makes them again.
        ValueCell value(row, asset);
        if (availableMargin) {
            value.money(availableMargin);
        } else {
            value.none();
        }
        addRow(row, generalTableGroup,
               equities ? AccountDetailsInfoData::availableFundsEquities
                        : AccountDetailsInfoData::availableFundsOptions);
    };
    if (equities) {
        const auto& entries = assetAccount->buyingPowerAvailableFundsForEquities;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            add(entries[i].name, entries[i].availableMargin, i);
        }
    } else {
        const auto& entries = assetAccount->buyingPowerAvailableFundsForOptionsBuy;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            add(entries[i].name, entries[i].availableMargin, i);
        }
    }
}

void AccountDetailsTableAdapter::addVolumeLimitRows() {
    for (const InstrumentTypeLimit& limit : account->rules.instrumentTypeLimits) {
        QString caption;
        // A limit for all types has a caption of its own, without a type name to fill in.
        if (limit.isForAllTypes()) {
            caption = QString::fromStdString(localized("panel.accounts.VolumeLimit.totalVolumeLimit"));
        } else {
            // A limit without an instrument type yields an empty name, so the placeholder below
            // simply disappears from the caption.
            const QString typeName =
                limit.instrumentType
                    ? QString::fromStdString(localizedName(*limit.instrumentType, lookups_.wording()))
                    : QString();
            caption = QString::fromStdString(localized(kVolumeLimitKey));
            // The translated text carries "%@" where the type name belongs. The name may land at
            // the start, so the first letter is raised afterwards: "%@ limit" with "futures"
            // becomes "Futures limit".
            caption.replace(QStringLiteral("%@"), typeName);
            if (!caption.isEmpty()) {
                caption[0] = caption[0].toUpper();
            }
        }
        // The type's id in front keeps the keys of several limits apart: id 3 gives
        // "3panel.accounts.VolumeLimit.volumeLimit".
        const std::string key = std::to_string(limit.instrumentTypeId) + kVolumeLimitKey;
        auto row = makeRow(std::make_shared<DualRow>(caption.toStdString(), key, std::nullopt,
                                                     localized("panel.accounts.VolumeLimit.descr")));
        // These rows have no field of their own and pass "empty", so the branding can forbid them
        // only all together. The cell may be filled after this call, as the group shares the same
        // row.
        addRow(row, riskTableGroup, AccountDetailsInfoData::empty);
        if (CellItem* cell = row->value().get()) {
            // The limit is shown with at most two decimals and cut at 0.01, without a unit and
            // independent of the asset's own step.
            cell->configure(limit.limit, 0, 2, std::nullopt, std::nullopt, false);
            cell->tickSize = 0.01;
            cell->type = CellItemType::cut;
            cell->isNeedUpdate = true;
        }
    }
}

void AccountDetailsTableAdapter::addCustomRows() {
    const auto& items = assetAccount->customAccInfoDictionary;
    // The branding decides which custom items appear and in what order. An item of the account
    // that the branding does not name gets no row, and a field the account does not hold is
    // skipped.
    for (const AccountDetailsInfoData field : branding_.customInfo) {
        const auto found = items.find(std::string(rawValue(field)));
        if (found == items.end()) {
            continue;
        }
        const CustomAccountItem& item = found->second;
        // The server's name, else the field's own caption key (the name cell
        // shows its translation).
        const std::string caption = item.name.empty() ? std::string(localizedKey(field)) : item.name;
        // The row is keyed by the item's own key, since updateValues() later looks up the fresh
        // value by the key of the line.
        auto row = makeRow(std::make_shared<DualRow>(caption, item.key));
        // The temporary asset type lives until the end of this statement. That is enough, as
        // setting a text never reads it.
        ValueCell(row, AssetType()).text(fixedText(item.value.empty() ? localized("nothing") : item.value));
        customDataRowItems.push_back(row);
        addRow(row, this->*customGroupOf(item.key), field);
    }
}

// ---- Values

void AccountDetailsTableAdapter::setAccount(std::shared_ptr<const Account> newAccount,
                                            std::shared_ptr<const AssetAccount> newAssetAccount,
                                            std::function<void()> updated) {
    // Switching takes two steps: the cells are emptied and the new records stored now, while the
    // figures are written by a job on the main queue. The callback runs from that job and not
    // before this call returns.
    assertOnMainThread();
    // Empties the cells at once, so that the former account's numbers do not stand under the new
    // account until the queued update runs.
    clearValues();
    const std::weak_ptr<AccountDetailsTableAdapter> weak =
        std::static_pointer_cast<AccountDetailsTableAdapter>(shared_from_this());
    // The ids are read before the pointers are moved away below. For a null record the id is -1,
    // and the job then ends early because the adapter holds no such record.
    const std::int64_t accountID = newAccount ? newAccount->accountID : -1;
    const std::int64_t assetID = newAssetAccount ? newAssetAccount->assetID : -1;
    // The job is queued before the members are set, yet finds them set: it runs on this same main
    // thread, after this call has returned. Switching from account 1 to 2 before the first job
    // runs makes that job return without calling its callback.
    MainQueue::async([weak, accountID, assetID, updated = std::move(updated)] {
        const auto adapter = weak.lock();
        // Skipped when the adapter shows another account or asset by now;
        // otherwise from the records it holds then (a refresh since may have
        // brought newer ones).
        if (!adapter || !adapter->account || !adapter->assetAccount ||
            adapter->account->accountID != accountID || adapter->assetAccount->assetID != assetID) {
            return;
        }
        adapter->updateValues(adapter->account, adapter->assetAccount);
        // Called whenever the ids matched, even if updateValues() returned early because the asset
        // account has no asset type.
        if (updated) {
            updated();
        }
    });
    account = std::move(newAccount);
    assetAccount = std::move(newAssetAccount);
}

// Goes through the catalogue and then the custom rows, which are not in the catalogue and are kept
// in a list of their own.
void AccountDetailsTableAdapter::clearValues() {
    const auto clear = [](const std::shared_ptr<DualRowItem>& row) {
        if (row && row->value()) {
            row->value()->setRealValue(std::nullopt);
            row->value()->isNeedUpdate = true;
        }
    };
    for (const CatalogueRow& entry : catalogue()) {
        clear(this->*entry.field);
    }
    for (const auto& row : customDataRowItems) {
        clear(row);
    }
}

// A figure that does not apply is written as none() rather than skipped, so no value from an
// earlier call stays behind and rebuildRows() can judge a row by its cell.
void AccountDetailsTableAdapter::updateValues(const std::shared_ptr<const Account>& forAccount,
                                              const std::shared_ptr<const AssetAccount>& forAssetAccount) {
    assertOnMainThread();
    // Without an asset type there is neither a step nor a name to format money with, so the cells
    // are left untouched.
    if (!forAccount || !forAssetAccount || !forAssetAccount->assetType) {
        return;
    }
    // The records are values: newer ones of the account and asset shown
    // replace those the adapter holds, so that a rebuild reads them too.
    if (account && account->accountID == forAccount->accountID) {
        account = forAccount;
        if (assetAccount && assetAccount->assetID == forAssetAccount->assetID) {
            assetAccount = forAssetAccount;
        }
    }
    const Account& acc = *forAccount;
    const AssetAccount& asset = *forAssetAccount;
    const AssetType& type = *asset.assetType;
    // The cache may be null. The interest rate then reads 0, while buying power and leverage stay
    // blank.
    const std::shared_ptr<DataCache> cache = lookups_.dataCache();
    const auto cell = [&type](const std::shared_ptr<DualRowItem>& row) { return ValueCell(row, type); };

    cell(balanceRowItem).money(asset.balance);
    // The sums of other rows add up on the screen: each term as it reads.
    const double step = type.minChange;
    // With a step of 0.01, two terms of 0.006 each read 0.00, so their sum reads 0.00 here and not
    // the 0.01 that cutting 0.012 would give.
    cell(projectBalanceRowItem)
        .money(shownSum({asset.balance, asset.unsettledCash, asset.grossPL, asset.blockedForStocks,
                         asset.optionPremium, asset.collateral},
                        step));
    // Kept in a variable because the available margin further down starts from this same figure.
    // The terms with a minus sign are taken off.
    const double balancePlusAllRisks =
        shownSum({asset.balance, asset.PnLForMargin, asset.unsettledLoss, asset.unsettledProfit,
                  asset.unsettledCashForStocks, asset.unsettledOptionPremium,
                  -asset.unusedPremiumFromOpenSell, asset.unsettledCollateral,
                  -asset.unusedSettledCashForStocks, -asset.unusedSettledCollateral, asset.unsettledDeposit},
                 step);
    cell(balanceAllRisksRowItem).money(balancePlusAllRisks);
    // The server's funds carried to this valuation's open profit: each term
    // as its row reads it, so that "Available margin" is the projected
    // balance less the initial margin to the cent, as the server values it.
    if (const auto& told = asset.toldAvailableFunds; told && told->valued()) {
        // The told value was reckoned at the gross profit it carries, so only the change since
        // then is added: 1000 told at a profit of 50 reads 1020 once the profit is 70.
        cell(availableFundsRowItem).money(shownSum({told->value, asset.grossPL, -told->atGrossPL}, step));
    } else {
        cell(availableFundsRowItem).money(asset.availableFunds);
    }
    cell(blocketBalanceRowItem).money(asset.blockedSum);
    cell(unsettledCashRowItem).money(asset.unsettledCash);
    cell(incomingFundsRowItem).money(asset.unsettledDeposit);
    // Likewise, counting an open loss and no open gain.
    if (const auto& told = asset.toldWithdrawal; told && told->valued()) {
        // Gains are cut to 0 on both sides. 500 told at a gross result of -20 reads 470 at -50 and
        // 520 at any gain; the outer maximum keeps the figure from falling below 0.
        cell(withdrawalRowItem)
            .money(std::max(
                0.0, shownSum({told->value, std::min(asset.grossPL, 0.0), -std::min(told->atGrossPL, 0.0)},
                              step)));
    } else {
        cell(withdrawalRowItem).money(asset.withdrawalAvaiable);
    }
    cell(creditValueRowItem).money(asset.creditBalance);
    // The rate is not cut to the asset's step: it has no least number of decimals and may show up
    // to 16.
    cell(interestRateRowItem)
        .number(cache ? acc.interestRateForAsset(*cache, asset) : 0.0, std::nullopt, 16, std::string("%"),
                false);
    cell(stockValueRowItem).money(asset.stockValue);
    cell(cashBalanceRowItem).money(asset.casheBalance);
    cell(optionValueRowItem).money(asset.optionValue);
    cell(collateralRowItem).money(asset.collateral);
    if (const std::optional<double> power = cache ? asset.buyingPower(acc, *cache) : std::nullopt) {
        cell(buyingPowerRowItem).money(power);
    } else {
        cell(buyingPowerRowItem).none();
    }
    {
        // A leverage that is no number, infinite or beyond 64 bits once
        // rounded has no defined whole number: no number and no text.
        const std::optional<double> leverage = cache ? asset.leverage(acc, *cache) : std::nullopt;
        // NaN stands for a leverage that is absent, so the single range test below covers absent,
        // infinite and oversized values together.
        const double rounded = leverage ? std::round(*leverage) : std::numeric_limits<double>::quiet_NaN();
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        // The range is half open because -2^63 fits into 64 signed bits while 2^63 does not. The
        // limit is a power of two, so a double holds it exactly.
        if (std::isfinite(rounded) && rounded >= -kLimit && rounded < kLimit) {
            cell(givenLeverageRowItem).count(rounded);
        } else {
            cell(givenLeverageRowItem).none();
        }
    }
    // Without a statistics entry under key 0 the row stays blank, so that an unknown opening
    // balance does not read as 0.
    if (const auto statistic = acc.accountStatistics.find(0); statistic != acc.accountStatistics.end()) {
        cell(openBalanceRowItem).money(statistic->second.beginProjectedBalance);
    } else {
        cell(openBalanceRowItem).none();
    }
    cell(initialMarginReqRowItem).money(asset.initialMarginReq);
    cell(initialMarginReqPercentRowItem).percent(asset.initialMarginReqPercents);
    cell(maintMarginReqPercentRowItem).percent(asset.maintMarginReqPercent);
    cell(warnMarginReqPercentRowItem).percent(asset.warnMarginReqPercent);
    // From 1000 of balance with all risks, a maintenance margin of 200, stock orders of 100,
    // stocks liquidity of 50 and option premiums of 30 leave 720. The first term is already a sum
    // of cut figures, so cutting it again does not change it.
    cell(marginAvailableRowItem)
        .money(shownSum({balancePlusAllRisks, -asset.maintanceMargin, -asset.stocksOrderReq,
                         asset.stocksLiquidity, -asset.optionPremiumReq},
                        step));
    cell(warningMarginRowItem).money(asset.marginWarning);
    cell(marginWarningLevelRowItem).percent(acc.warningLevel);
    cell(warnMarginReqRowItem).money(asset.warnMarginReq);
    cell(maintMarginReqRowItem).money(asset.maintanceMargin);
    cell(blocketStocksRowItem).money(asset.blockedForStocks);
    cell(stocksOrderReqRowItem).money(asset.stocksOrderReq);
    cell(optionPremiumReqRowItem).money(asset.optionPremiumReq);
    cell(stopOutLevelRowItem).percent(acc.stopOutLevel);
    if (acc.waivedMargin) {
        // Shown with two fixed decimals and the asset's name as suffix, not cut to the asset's
        // step as the money rows are.
        cell(waivedMarginRowItem).number(*acc.waivedMargin, 2, 2, type.name, true);
    } else {
        cell(waivedMarginRowItem).none();
    }
    cell(beforeWarnMarginRowItem).money(asset.beforeWarnMarginReq);
    cell(initMarginWithoutWaivedRowItem).money(asset.initMarginWithoutWaived);
    cell(stopOutValueRowItem).money(asset.stopOutValue);
    cell(openGrossRowItem).money(asset.grossPL);
    // NaN marks a net result that is not there yet. The order of the two calls matters: none()
    // drops any text, so calling it second would wipe out "Calculating". The trades and volume
    // rows below rely on the same order.
    if (std::isnan(asset.netPL)) {
        cell(openNetRowItem).none();
        cell(openNetRowItem).text(fixedText(localized("Calculating")));
    } else {
        cell(openNetRowItem).money(asset.netPL);
    }
    cell(positionsRowItem).count(static_cast<double>(asset.positions));
    cell(ordersRowItem).count(static_cast<double>(asset.orders));
    // The fee is shown as a cost, with its sign turned; the zero test avoids a negative zero. With
    // a fee of 5 and a daily result of 100, fees read -5, net reads 100 and gross reads 100 - (-5)
    // = 105.
    const double fees = asset.todayFee != 0 ? -asset.todayFee : 0.0;
    cell(todayFeesRowItem).money(fees);
    cell(todayGrossRowItem).money(asset.dailyPnL - fees);
    cell(todayNetRowItem).money(asset.dailyPnL);
    if (asset.tradesToday) {
        cell(todayTradesRowItem).count(static_cast<double>(*asset.tradesToday));
    } else {
        cell(todayTradesRowItem).none();
        cell(todayTradesRowItem).text(fixedText(localized("Calculating")));
    }
    if (std::isnan(asset.tradeAmount)) {
        cell(todayVolumeRowItem).none();
        cell(todayVolumeRowItem).text(fixedText(localized("Calculating")));
    } else {
        cell(todayVolumeRowItem).volume(asset.tradeAmount);
    }
    cell(todayRebatesRowItem).money(asset.todayRebates);
    cell(tradingStatusRowItem).none();
    // The lambda holds its own shared pointer to the account record, so the text can be worked out
    // whenever the cell asks, even after the adapter has moved on to another account.
    cell(tradingStatusRowItem).text([forAccount]() -> std::optional<std::string> {
        return AccountTexts::riskTradingStatusText(*forAccount);
    });

    // Both branches write the cell: a limit that has been lifted is erased, and its row then drops
    // out of the risk group at the next rebuild.
    const auto moneyOrNone = [&](const std::shared_ptr<DualRowItem>& row, std::optional<double> value) {
        if (value) {
            cell(row).money(value);
        } else {
            cell(row).none();
        }
    };
    const auto countOrNone = [&](const std::shared_ptr<DualRowItem>& row, std::optional<double> value) {
        if (value) {
            cell(row).count(value);
        } else {
            cell(row).none();
        }
    };
    // Only the first entry of the list is used; an empty list or a negative first entry leaves the
    // row blank.
    const std::vector<double>& target = acc.rules.dailyProfitTarget;
    moneyOrNone(dailyProfitTargetRowItem,
                !target.empty() ? whenAtLeast(target.front(), 0) : std::optional<double>());
    // A negative limit means that none is set, whereas 0 is a limit and is shown.
    moneyOrNone(dailyLossLimitRowItem, whenAtLeast(acc.dailyLossLimit, 0));
    // The loss depends on the limit and not on its own value, so the two rows appear and vanish
    // together. The weekly pair below follows the same rule.
    moneyOrNone(dailyLossRowItem,
                acc.dailyLossLimit >= 0 ? std::optional<double>(asset.dailyLoss) : std::nullopt);
    moneyOrNone(weeklyLossLimitRowItem, whenAtLeast(acc.weeklyLossLimit, 0));
    moneyOrNone(weeklyLossRowItem,
                acc.weeklyLossLimit >= 0 ? std::optional<double>(asset.weeklyLoss) : std::nullopt);
    // The setting on the account only decides whether the row applies; the level shown comes from
    // the asset account.
    moneyOrNone(trailingDrawdownLevelRowItem, acc.maxTrailingDrawdown >= 0
                                                  ? std::optional<double>(asset.trailingDrawdownLevel)
                                                  : std::nullopt);
    moneyOrNone(maxRelativeDrawdownLevelRowItem, whenAtLeast(acc.maxRelativeDrawdownLevel, 0));
    moneyOrNone(lossLimitPerTradeRowItem, acc.lossLimitPerTradeAmount());
    // A quantity and not money, so it ignores the asset's step and may show up to five decimals.
    if (const auto quantity = whenAtLeast(acc.totalMaxPositionQty, 0)) {
        cell(totalMaxPositionQtyRowItem).number(quantity, 0, 5, std::nullopt, false);
    } else {
        cell(totalMaxPositionQtyRowItem).none();
    }
    // The count limits start at 1, so here a 0 leaves the row blank, unlike the money limits
    // above, where 0 is shown.
    countOrNone(maxPositionsRowItem, whenAtLeast(static_cast<double>(acc.maxPositions), 1));
    countOrNone(maxPendingOrdersRowItem, whenAtLeast(static_cast<double>(acc.maxPendingOrders), 1));
    // For 0 the number is written first and the text laid over it. The other order would lose the
    // text, as money() drops it; with the number kept, rebuildRows() still lists the row. A
    // negative value leaves the row blank and out of the table.
    if (acc.maxOrderCapital >= 0) {
        cell(maxOrderCapitalRowItem).money(acc.maxOrderCapital);
        if (acc.maxOrderCapital == 0) {
            cell(maxOrderCapitalRowItem)
                .text(fixedText(localized("panel.accounts.accountDetails.maxOrederCapital.Unlimited")));
        }
    } else {
        cell(maxOrderCapitalRowItem).none();
    }
    moneyOrNone(unrealizedLossLimitRowItem, whenAtLeast(acc.maxUnrealizedLossLimit, 0));
    if (acc.maxUnrealizedLossLimit >= 0) {
        // Cut to the cent as "Open gross P/L" is, so that the two read the same figure.
        cell(unrealizedLossRowItem).money(asset.grossPL <= 0 ? std::abs(asset.grossPL) : 0.0);
    } else {
        cell(unrealizedLossRowItem).none();
    }
    countOrNone(maxOrderAmountRowItem, whenAtLeast(static_cast<double>(acc.maxOrderAmount), 1));
    countOrNone(maxOrdersPerDayRowItem, whenAtLeast(static_cast<double>(acc.maxOrdersPerDay), 1));
    // Both day trading rows depend on this one flag. When it is off, none() leaves them without
    // number and text, which keeps them out of the risk group.
    if (acc.dayTraderPattern) {
        cell(availableDayTradesRowItem).number(acc.availableDayTrades, 0, 0, std::nullopt, false);
        cell(dayTradingPatternRowItem).none();
        cell(dayTradingPatternRowItem)
            .text(fixedText(
                localized(acc.dayTraderPatternProtection
                              ? "panel.accounts.accountDetails.RiskManagement.Trading.State.Enabled"
                              : "panel.accounts.accountDetails.RiskManagement.Trading.State.Disabled")));
    } else {
        cell(availableDayTradesRowItem).none();
        cell(dayTradingPatternRowItem).none();
    }

    // The custom rows: a value the server left empty shows "nothing", a key
    // the asset account no longer holds "none".
    std::unordered_map<std::string, std::string> customValues;
    // Gathered again by the item's own key, because that, and not the dictionary's key, is the key
    // addCustomRows() gave to the row.
    for (const auto& [key, item] : asset.customAccInfoDictionary) {
        (void)key;
        customValues[item.key] = item.value.empty() ? localized("nothing") : item.value;
    }
    // Only rows that exist already are refreshed. An item that shows up in the account for the
    // first time gets its row at the next rebuild.
    for (const auto& row : customDataRowItems) {
        if (!row || !row->line()) {
            continue;
        }
        const auto found = customValues.find(row->line()->key);
        cell(row).text(fixedText(found != customValues.end() ? found->second : localized("none")));
    }
}

} // namespace quantelo
