#include "tables/panel/WorkspaceTableHooks.h"

#include "tables/engine/view/QuickTableDelegate.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <memory>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

std::shared_ptr<PanelQuoteStore>& followedQuotes() {
    static std::shared_ptr<PanelQuoteStore> quotes;
    return quotes;
}

} // namespace

double WorkspaceTableHooks::headerHeightAbove(const QuickTableDelegate* delegate) const {
    // A panel's header sits above its table: taller while docked.
    if (const auto* panel = dynamic_cast<const BaseViewController*>(delegate)) {
        return panel->isAttached() ? 26 : 22;
    }
    return 0;
}

bool WorkspaceTableHooks::quotesFollowed(const SymbolID& symbolID) const {
    static const std::vector<KXSubscriptionType> quoteKinds{
        KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2, KXSubscriptionType::quoteLevel3,
        KXSubscriptionType::idbm};
    // The session's quote store, as the shell gave the panels it.
    const std::shared_ptr<PanelQuoteStore>& quotes = followedQuotes();
    return quotes && quotes->subscriberCount(symbolID, quoteKinds) >= 1;
}

void WorkspaceTableHooks::setFollowedQuotes(std::shared_ptr<PanelQuoteStore> quotes) {
    followedQuotes() = std::move(quotes);
}

void WorkspaceTableHooks::installOnce() {
    if (TablePanelHooks::installed() == nullptr) {
        TablePanelHooks::install(std::make_shared<WorkspaceTableHooks>());
    }
}

} // namespace quantelo
