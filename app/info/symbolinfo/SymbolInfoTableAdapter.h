#pragma once

// The adapter of the symbol information table: a two-column table (row name,
// row value) of one instrument as one account sees it, in six titled groups.
// It makes its six groups and its 83 fixed rows once; every refill empties
// the groups and lets the group builders put back the rows that apply, each
// with the callback that writes its value when the table draws it. A row
// joins a group through addRow only: not when hidden, not when its label is
// the localised text of a forbidden entry. The groups keep their identity
// and open state for the adapter's life, so a group the user closed stays
// closed for the next instrument.
//
// Main thread only.

#include "foundation/dates/DateUtils.h"
#include "info/symbolinfo/SymbolInfoRows.h"
#include "properties/model/SessionLookups.h"
#include "protocol/AssetEnums.h"
#include "protocol/InstrumentEnums.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/TableGroup.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
class CommissionBox;
struct CommissionModule;
class DualRowItem;
class Instrument;
struct MarginLeverage;
class RiskPlanEntry;
class SymbolInfo;

class SymbolInfoTableAdapter : public QuickTableAdapter, public DualRowDelegate {
public:
    // The branding's forbidden rows ("forbidden_symbol_info"), copied now:
    // later branding changes do not reach the adapter. Call setUp(false)
    // before use, which makes the columns and then the rows.
    explicit SymbolInfoTableAdapter(std::vector<std::string> forbiddenRows = brandingForbiddenRows());
    ~SymbolInfoTableAdapter() override;

    static std::vector<std::string> brandingForbiddenRows();

    // "panel.dualRow.name" (70) and "panel.dualRow.value" (100), left-aligned,
    // the bundled face at 11 px; then the fixed rows are made over them.
    void createColumns() override;

    // Rebuilds every group for the symbol and account and answers those
    // with rows, in the order general information, trading information,
    // margin requirements, fees, rebates, trading schedule. The trading
    // schedule also needs isTradingScheduleEmpty to be false. A symbol
    // without its instrument shows its symbol and description rows only.
    std::vector<TableGroup> updateSymbol(const std::shared_ptr<const SymbolInfo>& symbol,
                                         const Account& account);

    // Appends the row unless it is hidden or its key equals the localised
    // text (in the current language) of a forbidden entry; makes the adapter
    // its delegate either way.
    void addRow(const std::shared_ptr<DualRowItem>& item, TableGroup& group);
    bool isForbidden(const std::string& key) const;

    // The account's risk-plan entries for the symbol as the trading and
    // margin rows use them: an option takes the intraday and delivery
    // entries of its own option code and strike; otherwise both when the plan
    // has both, else one entry, that of the lowest product type.
    struct ChosenEntries {
        bool both = false;
        std::shared_ptr<const RiskPlanEntry> intraday;
        std::shared_ptr<const RiskPlanEntry> delivery;
        std::shared_ptr<const RiskPlanEntry> single;
    };
    static ChosenEntries chooseRiskPlanEntries(const SymbolInfo& symbol, const Account& account);
    // The "etbTradeRouteId" field, split at commas, holds the symbol's route.
    static bool isEtbRoute(const SymbolInfo& symbol);

    // The group builders; each fills its group (emptied by the refill) and
    // answers it.
    TableGroup& buildGeneralInformationGroup(const std::shared_ptr<const SymbolInfo>& symbol);
    TableGroup& buildTradingInformationGroup(const std::shared_ptr<const SymbolInfo>& symbol,
                                             const Account& account);
    TableGroup& buildMarginRequirementsGroup(const std::shared_ptr<const SymbolInfo>& symbol,
                                             const Account& account);
    TableGroup& buildFeesGroup(const std::shared_ptr<const SymbolInfo>& symbol, const Account& account);
    TableGroup& buildRebatesGroup(const std::shared_ptr<const SymbolInfo>& symbol, const Account& account);
    TableGroup& buildTradingScheduleGroup(const std::shared_ptr<const SymbolInfo>& symbol);

    // ---- Margin requirements
    // The margin rows of one risk-plan entry; `bothProducts` when the
    // intraday and the delivery entry are shown together. The shared
    // "symbolInfo.Margin" row joins the group once per build.
    void addMarginRows(const std::shared_ptr<const RiskPlanEntry>& entry,
                       const std::shared_ptr<const SymbolInfo>& symbol, const Account& account,
                       bool bothProducts);
    // The leverage rows of the chosen entries: the intraday entry's when both
    // are shown, then the delivery entry's (or the single entry's).
    std::vector<std::shared_ptr<DualRowItem>> makeLeverageRows(const SymbolInfo& symbol,
                                                               const ChosenEntries& entries) const;
    void appendLeverageRows(const std::vector<MarginLeverage>& leverages, std::int64_t productType,
                            const SymbolInfo& symbol, std::vector<std::shared_ptr<DualRowItem>>& rows) const;
    // Three margin figures by the entry's margin type: percents (times 100;
    // a settlement margin's second and third as shares of the first) or
    // amounts in the margin currency; one text when all three read alike,
    // else joined by " / ".
    std::string marginValueText(const RiskPlanEntry& entry, const SymbolInfo& symbol, double first,
                                double second, double third) const;

    // ---- Fees and rebates
    // The rows of one commission module for one pair of operations: one row,
    // or one per run of equal amounts with the range beside the amount.
    void addCommissionRows(const CommissionModule& module, OperationType operation,
                           OperationType secondOperation, const std::string& currency, TableGroup& group);
    // A copy of the kind's fixed row keyed by the kind's key, then the second
    // and the first operation's words ("symbolInfo.PerLot" "OPEN" "BUY").
    std::shared_ptr<DualRow> makeCommissionRow(KXCommissionType kind, bool hasBuySellShort,
                                               OperationType operation, bool hasOpenClose,
                                               OperationType secondOperation) const;
    // "0 <= Amount < 100"; an open end (-1) reads as the infinity sign.
    std::string amountRangeText(std::int64_t from, std::int64_t to) const;
    // Whether the session's accounts differ in spread or commission plan.
    bool accountsDifferInPlans() const;
    // The name of the asset of the id; empty without an instrument, for the
    // ids -1 and -2 and for an asset the session does not know.
    std::string assetName(std::int64_t assetID, const Instrument* instrument) const;
    // True when none of today's sessions has a length (or there is no
    // session, or no start of the trading day).
    bool isTradingScheduleEmpty(const std::shared_ptr<const SymbolInfo>& symbol) const;

    // Coupon dates stepped from the issue date by the cycle's months, each
    // step from the previous one in the system's calendar. The previous date
    // is the last step not later than `now` (the issue date when the first
    // step already is); the next the first step later than `now` (the issue
    // date when it lies ahead). Stepping stops after 1,200 steps or at a step
    // that does not move the date, with the last date computed.
    static Date previousCouponPaymentDate(CouponCycle cycle, Date start, Date now);
    static Date nextCouponPaymentDate(CouponCycle cycle, Date start, Date now);

    // The open states of the table's groups go back to the adapter's groups
    // of the same identity (the table holds copies).
    void keepOpenStates(const std::vector<TableGroup>& shown);
    // The open states a saved table kept, by the groups' titles (the
    // schedule's title begins with its own and goes on with the day).
    void restoreOpenStates(const std::vector<TableGroup>& saved);

    const std::shared_ptr<DualRowItem>& row(SymbolInfoRow row) const {
        return rows_[static_cast<std::size_t>(row)];
    }

    // DualRowDelegate: nothing to do.
    void dualRowVisibilityChanged(DualRow& /*row*/) override {}

    std::vector<std::string> forbiddenRows;
    const std::string infinitySymbol = "\u221E";
    // The session's caches (the quote asset of accrued interest, the assets
    // and accounts of the fee rows); empty: none.
    SessionLookups lookups;
    // The session's fee plans; empty or answering none: no commission,
    // custody or rebate rows.
    std::function<std::shared_ptr<const CommissionBox>()> commissions;
    // Whether the current workspace's toolbar account link is on; the panel
    // sets it before each refill. Off, the fees warn when the accounts differ
    // in their plans.
    bool accountLinkActive = false;
    // The account the groups were last built for; -1 before the first refill.
    std::int64_t shownAccountID = -1;
    // The moment a build takes as now (tests set it).
    std::function<Date()> now = [] { return dateNow(); };

    TableGroup generalTableGroup;
    TableGroup tradeSessionTableGroup;
    TableGroup tradingInfoTableGroup;
    TableGroup rebatesTableGroup;
    TableGroup feesTableGroup;
    TableGroup marginReqTableGroup;

private:
    void makeRows();
    // A swap by the instrument's swap measure: an amount of the server
    // currency's asset, a percent or pips; none without that asset.
    std::optional<std::string> swapText(double value, const Instrument& instrument,
                                        const std::string& serverCurrency) const;
    // The high and low limit rows by the measure, from the previous close
    // (else the open) through the account's spread plan.
    void addLimitRows(const SymbolInfo& symbol, const Account& account, PriceLimitMeasure measure,
                      bool routeTrades, TableGroup& group);
    // One high and one low row per warning band: the highs, then the lows.
    void addWarningRows(const Instrument& instrument, TableGroup& group);
    // The tick costs (when asked), then the tick sizes: one row, or one per
    // band with the range and the band's value beside it.
    void addTickRows(const std::shared_ptr<const SymbolInfo>& symbol, bool withTickCosts, TableGroup& group);
    // A further row of a range table: a copy of the first row's line whose
    // label shows only when `labelled`.
    std::shared_ptr<DualRowItem> continuationRow(const DualRowItem& first, bool labelled);
    void addRangeRow(const std::shared_ptr<DualRowItem>& item, std::string range, std::string second,
                     TableGroup& group);
    // The instrument as the session holds it now (a yield answer republishes
    // the instrument but not its symbols), else the symbol's own.
    std::shared_ptr<const Instrument> currentInstrument(const SymbolInfo& symbol) const;

    std::array<std::shared_ptr<DualRowItem>, kSymbolInfoRowCount> rows_;
    // Whether this build's margin group holds the shared margin row already.
    bool sharedMarginRowAdded_ = false;
    // What the rows' weak delegate link lives with.
    std::unique_ptr<QObject> lifetime_ = std::make_unique<QObject>();
};

} // namespace quantelo
