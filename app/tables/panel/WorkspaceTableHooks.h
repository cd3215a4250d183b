#pragma once

#include "tables/engine/model/TablePanelHooks.h"

#include <memory>

namespace quantelo {

class PanelQuoteStore;

// The workspace's answers to the table engine: a panel's header height above
// its table and the panels' quote subscriptions. Main thread.
class WorkspaceTableHooks final : public TablePanelHooks {
public:
    double headerHeightAbove(const QuickTableDelegate* delegate) const override;
    bool quotesFollowed(const SymbolID& symbolID) const override;

    // Installs the workspace's hooks unless some are installed already.
    static void installOnce();

    // The quote store the panels of the run subscribe in, which the quote
    // mark asks; the application root sets the session's and takes it back
    // (nullptr). None: no instrument's quotes are followed.
    static void setFollowedQuotes(std::shared_ptr<PanelQuoteStore> quotes);
};

} // namespace quantelo
