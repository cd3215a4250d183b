#pragma once

// The caption and value table of one account's figures: balances, margin,
// account activity, today's results, risk limits and the broker's custom
// fields, in ten titled groups. The account details panel shows it whole;
// the toolbar's account widget keeps an adapter of its own and reads single
// rows by key (accountRowItemsDictionary).
//
// The 63 fixed rows are made once, each keyed by its caption key; a rebuild
// places them (and the buying-power, volume-limit and custom rows it makes
// anew) into the groups, leaving out the rows the branding hides. The values
// come from updateValues; rows whose presence depends on a value (the risk
// limits, the day-trading rows) follow the values of the last update.
// Main thread only.

#include "platform/NotificationCenter.h"
#include "properties/model/SessionLookups.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/TableGroup.h"
#include "theme/branding/AccountDetailsInfoData.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

class QObject;

namespace quantelo {

struct Account;
struct AssetAccount;
class CellItem;
class DualRowItem;
class RowItemSeparator;

class AccountDetailsTableAdapter : public QuickTableAdapter {
public:
    // What the broker's branding decides about the rows, read when the
    // adapter is made.
    struct Branding {
        std::vector<AccountDetailsInfoData> forbiddenRows;
        // The custom fields shown as rows, in this order.
        std::vector<AccountDetailsInfoData> customInfo;
        bool showCollateral = false;
        bool showInitMarginWithoutWaived = false;
        bool forciblyShowDailyNet = false;
        static Branding fromSettings();
    };

    // A line of the settings list: a row's settings or a separator between sections.
    using PropertyHolder = std::variant<std::shared_ptr<DualRow>, std::shared_ptr<RowItemSeparator>>;
    static DynPropertyList propertiesOf(const PropertyHolder& holder);

    // The only way to make one: the catalogue rows and the ten open, titled,
    // empty groups. The owner (told of row visibility switches) is held
    // weakly, for as long as `lifetime` lives. The look-ups give the interest
    // plans and the risk plans of the leverage and buying-power figures.
    static std::shared_ptr<AccountDetailsTableAdapter>
    initWithRowDelegate(DualRowDelegate* owner, QObject* lifetime, SessionLookups lookups = {},
                        Branding branding = Branding::fromSettings());

    ~AccountDetailsTableAdapter() override;

    // "panel.dualRow.name" and "panel.dualRow.value", right-aligned.
    void createColumns() override;

    // The owner while it lives; none after.
    DualRowDelegate* dualRowsDelegate() const;

    // ---- Rows
    // Adds the row to the group (unless the user hid it), to every row, the
    // settings list and the key dictionary; nothing when the branding hides
    // the field.
    virtual void addRow(const std::shared_ptr<DualRowItem>& row, TableGroup& group,
                        AccountDetailsInfoData field);
    // A separator in the settings list, unless the list is empty.
    virtual void addSeparator();
    // Refills the groups from the account and asset account and answers the
    // groups that hold rows, in display order; empty (nothing changed) while
    // either is absent.
    virtual std::vector<TableGroup> rebuildRows();
    // The theme's group colours on every group.
    virtual void applyGroupColors();
    void changeColorTheme() { applyGroupColors(); }

    // ---- Values
    // Clears the values, shows the account and asset account, and updates
    // the values on the main queue after this call; that update holds the
    // adapter weakly and is skipped when the adapter shows another account or
    // asset by then. `updated` runs after it has run.
    virtual void setAccount(std::shared_ptr<const Account> newAccount,
                            std::shared_ptr<const AssetAccount> newAssetAccount,
                            std::function<void()> updated = {});
    // Every fixed and custom row's number to none; text sources stay.
    virtual void clearValues();
    // Every fixed row's value and the custom rows' texts; nothing when the
    // asset account has no asset type. Records of the account and asset the
    // adapter shows (the same ids) replace the ones it holds.
    virtual void updateValues(const std::shared_ptr<const Account>& forAccount,
                              const std::shared_ptr<const AssetAccount>& forAssetAccount);

    // ---- Data
    // Every row that passed the branding filter, by its key (a rebuild keeps
    // the entries; a later row of the same key replaces one).
    std::unordered_map<std::string, std::shared_ptr<DualRowItem>> accountRowItemsDictionary;

    std::shared_ptr<DualRowItem> balanceRowItem;
    std::shared_ptr<DualRowItem> projectBalanceRowItem;
    std::shared_ptr<DualRowItem> balanceAllRisksRowItem;
    std::shared_ptr<DualRowItem> creditValueRowItem;
    std::shared_ptr<DualRowItem> availableFundsRowItem;
    std::shared_ptr<DualRowItem> blocketBalanceRowItem;
    std::shared_ptr<DualRowItem> cashBalanceRowItem;
    std::shared_ptr<DualRowItem> unsettledCashRowItem;
    std::shared_ptr<DualRowItem> incomingFundsRowItem;
    std::shared_ptr<DualRowItem> withdrawalRowItem;
    std::shared_ptr<DualRowItem> interestRateRowItem;
    std::shared_ptr<DualRowItem> stockValueRowItem;
    std::shared_ptr<DualRowItem> optionValueRowItem;
    std::shared_ptr<DualRowItem> collateralRowItem;
    std::shared_ptr<DualRowItem> buyingPowerRowItem;
    std::shared_ptr<DualRowItem> givenLeverageRowItem;
    std::shared_ptr<DualRowItem> openBalanceRowItem;
    std::shared_ptr<DualRowItem> initialMarginReqRowItem;
    std::shared_ptr<DualRowItem> initialMarginReqPercentRowItem;
    std::shared_ptr<DualRowItem> maintMarginReqPercentRowItem;
    std::shared_ptr<DualRowItem> warnMarginReqPercentRowItem;
    std::shared_ptr<DualRowItem> marginAvailableRowItem;
    std::shared_ptr<DualRowItem> marginWarningLevelRowItem;
    std::shared_ptr<DualRowItem> warningMarginRowItem;
    std::shared_ptr<DualRowItem> maintMarginReqRowItem;
    std::shared_ptr<DualRowItem> warnMarginReqRowItem;
    std::shared_ptr<DualRowItem> blocketStocksRowItem;
    std::shared_ptr<DualRowItem> stocksOrderReqRowItem;
    std::shared_ptr<DualRowItem> optionPremiumReqRowItem;
    std::shared_ptr<DualRowItem> stopOutLevelRowItem;
    std::shared_ptr<DualRowItem> waivedMarginRowItem;
    std::shared_ptr<DualRowItem> beforeWarnMarginRowItem;
    std::shared_ptr<DualRowItem> initMarginWithoutWaivedRowItem;
    std::shared_ptr<DualRowItem> stopOutValueRowItem;
    std::shared_ptr<DualRowItem> openGrossRowItem;
    std::shared_ptr<DualRowItem> openNetRowItem;
    std::shared_ptr<DualRowItem> positionsRowItem;
    std::shared_ptr<DualRowItem> ordersRowItem;
    std::shared_ptr<DualRowItem> todayGrossRowItem;
    std::shared_ptr<DualRowItem> todayNetRowItem;
    std::shared_ptr<DualRowItem> todayFeesRowItem;
    std::shared_ptr<DualRowItem> todayTradesRowItem;
    std::shared_ptr<DualRowItem> todayVolumeRowItem;
    std::shared_ptr<DualRowItem> todayRebatesRowItem;
    std::shared_ptr<DualRowItem> tradingStatusRowItem;
    std::shared_ptr<DualRowItem> dailyProfitTargetRowItem;
    std::shared_ptr<DualRowItem> dailyLossLimitRowItem;
    std::shared_ptr<DualRowItem> dailyLossRowItem;
    std::shared_ptr<DualRowItem> weeklyLossLimitRowItem;
    std::shared_ptr<DualRowItem> weeklyLossRowItem;
    std::shared_ptr<DualRowItem> trailingDrawdownLevelRowItem;
    std::shared_ptr<DualRowItem> maxPositionsRowItem;
    std::shared_ptr<DualRowItem> maxPendingOrdersRowItem;
    std::shared_ptr<DualRowItem> maxOrderCapitalRowItem;
    std::shared_ptr<DualRowItem> totalMaxPositionQtyRowItem;
    std::shared_ptr<DualRowItem> unrealizedLossLimitRowItem;
    std::shared_ptr<DualRowItem> unrealizedLossRowItem;
    std::shared_ptr<DualRowItem> maxOrderAmountRowItem;
    std::shared_ptr<DualRowItem> maxOrdersPerDayRowItem;
    std::shared_ptr<DualRowItem> dayTradingPatternRowItem;
    std::shared_ptr<DualRowItem> availableDayTradesRowItem;
    std::shared_ptr<DualRowItem> maxRelativeDrawdownLevelRowItem;
    std::shared_ptr<DualRowItem> lossLimitPerTradeRowItem;

    // The rows made from the asset account's custom items at the last rebuild.
    std::vector<std::shared_ptr<DualRowItem>> customDataRowItems;
    // Every added row's settings, with a separator between sections.
    std::vector<PropertyHolder> propertyHolders;

    TableGroup generalTableGroup;
    TableGroup accountTableGroup;
    TableGroup riskTableGroup;
    TableGroup todayTableGroup;
    TableGroup marginTableGroup;
    TableGroup brennRisksTableGroup;
    TableGroup assetPortfolioTableGroup;
    TableGroup assetStocksTableGroup;
    TableGroup assetCreditTableGroup;
    TableGroup assetCashAndBuyingPowerTableGroup;

    std::shared_ptr<const Account> account;
    std::shared_ptr<const AssetAccount> assetAccount;

    // One catalogue row: its field, caption key, short-name key (empty: the
    // caption) and description key (empty: the caption; none: no description).
    struct CatalogueRow {
        std::shared_ptr<DualRowItem> AccountDetailsTableAdapter::*field;
        const char* captionKey;
        const char* shortNameKey;
        const char* descriptionKey;
    };
    static const std::vector<CatalogueRow>& catalogue();
    // The ten groups in display order with their title keys.
    struct GroupTitle {
        TableGroup AccountDetailsTableAdapter::*group;
        const char* titleKey;
    };
    static const std::vector<GroupTitle>& groupTitles();

private:
    AccountDetailsTableAdapter(DualRowDelegate* owner, QObject* lifetime, SessionLookups lookups,
                               Branding branding);
    void makeCatalogue();
    bool forbids(AccountDetailsInfoData field) const;
    std::shared_ptr<DualRowItem> makeRow(std::shared_ptr<DualRow> line);
    void addBuyingPowerRows(bool equities);
    void addVolumeLimitRows();
    void addCustomRows();

    DualRowDelegate* dualRowsDelegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
    SessionLookups lookups_;
    Branding branding_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
