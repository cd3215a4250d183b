#pragma once

#include "account/AssetPanelRowItem.h"
#include "cache/InstrumentListRequestParams.h"
#include "properties/model/SessionLookups.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "theme/branding/AssetsInfoData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class AssetBalance;
struct PanelContext;

// The assets table's data: the fifteen asset columns the branding allows
// with two separators, one row per asset balance of the selected accounts,
// the instrument requests that tell each listed asset type where it trades,
// and the totals row. A load asks once per balance (all with one request id
// of the load); answers of an earlier load are ignored; loadingAction hears
// true when a load starts waiting and false once its last answer came.
// Answers hop to the main thread, where everything here runs.
class AssetPanelTableAdapter : public QuickTableAdapter {
public:
    // What the adapter uses of the session, read at each use.
    struct Services {
        SessionLookups lookups;
        std::function<double(const std::string& from, const std::string& to)> crossRate;
        std::function<void(const std::string& assetName, const std::vector<SymbolID>& ids)>
            setAssetTradeSymbols;

        static Services of(const PanelContext& context);
    };

    explicit AssetPanelTableAdapter(Services services,
                                    std::vector<AssetsInfoData> forbidden = brandingForbidden());

    static std::vector<AssetsInfoData> brandingForbidden();
    // The column identifier (and header key) of the case.
    static const char* identifier(AssetsInfoData column);
    // The case's description: the localized text of its column key.
    static std::string description(AssetsInfoData column);

    void createColumns() override;
    void loadRows() override;
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;
    // Writes the totals of the rows into the totals row and refreshes it.
    void fillTotalRow(std::span<const RowItemPtr> rows, AssetPanelRowItem& totalRow);

    // The accounts whose balances are listed, in display order.
    std::vector<std::int64_t> selectedAccountIDs;
    bool isLoading = false;
    std::function<void(bool loading)> loadingAction;
    // The requests of the last load and the answers counted so far.
    std::pair<std::vector<InstrumentListRequestParams>, int> lastRequestParams;

    const std::shared_ptr<const AssetPanelRowContext>& rowContext() const { return rowContext_; }

private:
    // One answer of the load of `requestID`, on the main thread.
    void answered(std::int32_t requestID, const std::optional<std::string>& assetName,
                  const std::vector<SymbolID>& ids,
                  const std::vector<std::shared_ptr<const AssetBalance>>& balances);
    void answerCounted();

    Services services_;
    std::vector<AssetsInfoData> forbidden_;
    std::shared_ptr<const AssetPanelRowContext> rowContext_;
};

} // namespace quantelo
