#pragma once

#include "tables/engine/model/TablePanelHooks.h"

#include <memory>
#include <utility>

namespace quantelo {

class PanelQuoteStore;

// The workspace's answers to the table engine: a panel's header height above
// its table and the panels' quote subscriptions. Main thread.
class WorkspaceTableHooks final : public TablePanelHooks {
public:
    // `quotes`: the store the session's panels subscribe in, which the quote
    // mark asks (the panel context's). None: no instrument's quotes are followed.
    explicit WorkspaceTableHooks(std::shared_ptr<PanelQuoteStore> quotes) : quotes_(std::move(quotes)) {}

    double headerHeightAbove(const QuickTableDelegate* delegate) const override;
    bool quotesFollowed(const SymbolID& symbolID) const override;

private:
    const std::shared_ptr<PanelQuoteStore> quotes_;
};

} // namespace quantelo
