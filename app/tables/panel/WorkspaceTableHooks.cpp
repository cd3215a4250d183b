#include "tables/panel/WorkspaceTableHooks.h"

#include "tables/engine/view/QuickTableDelegate.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelQuoteStore.h"

#include <memory>
#include <vector>

namespace quantelo {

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
    return quotes_ && quotes_->subscriberCount(symbolID, quoteKinds) >= 1;
}

} // namespace quantelo
