#pragma once

#include "controls/formatters/QuoteInfoMaker.h"
#include "properties/model/SessionLookups.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "theme/branding/QuoteInfoData.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {

struct Account;

// The watchlist's table: a column per quote field the broker allows (hidden
// but the two exchange columns until the panel's column state shows them)
// and a row per presented instrument the data cache knows. Cells read the
// instrument and its live quote at each refresh; prices are those of the
// toolbar account's spread plan (the real ones without an account). Main
// thread only.
class WatchListTableAdapter : public QuickTableAdapter {
public:
    struct Sources {
        SessionLookups lookups;
        // The branding's forbidden watchlist columns.
        std::vector<QuoteInfoData> forbiddenColumns;
        // The account chosen in the workspace toolbar; none when there is none.
        std::function<std::shared_ptr<const Account>()> toolbarAccount;
        // The quote store's delay for an instrument; none: quotes are live.
        std::function<std::int64_t(const SymbolID&)> quoteDelay;
    };

    explicit WatchListTableAdapter(Sources sources, bool isSecondary = false);

    void createColumns() override;
    // A row per presented instrument the data cache knows, in the set's order.
    void loadRows() override;
    // The row of an instrument, which knows whether its quotes are delayed.
    RowItemPtr makeRow(std::shared_ptr<const SymbolInfo> symbol);

    // The instruments the table shows; set by the panel before it loads rows.
    std::optional<std::unordered_set<SymbolID>> presentedSymbols = std::unordered_set<SymbolID>();
    bool start = true;
    // The text of the key "nothing", read when the adapter was made.
    const std::string nothing;

    QuoteInfoMaker quoteInfoMaker;

    // The account whose spread plan the prices use; none for plan -1.
    std::shared_ptr<const Account> toolbarAccount() const;
    std::shared_ptr<const Account> mainUsersAccount() const;

private:
    bool allowed(QuoteInfoData field) const;

    Sources sources_;
};

} // namespace quantelo
