#pragma once

#include "cache/IQuoteListener.h"
#include "protocol/SymbolID.h"

#include <memory>
#include <optional>

namespace quantelo {

// What a data-source host asks of the trading panel that owns it (held
// weakly: the panel is a QObject that implements this).
//
// The panel's quote listener is the one it registers with the quote store
// for its own quotes (its PanelQuoteListener proxy), never the panel object
// itself: the store holds listeners weakly and calls them on "trade_queue".
// When a data-source quote reaches that listener, the panel asks the host on
// the main thread, held by a QPointer, to update the widget.
class DataSourceParentViewDelegate {
public:
    virtual ~DataSourceParentViewDelegate() = default;

    // The instrument the panel shows, or none.
    virtual std::optional<SymbolID> currentSymbolID() const = 0;
    // The listener the host subscribes the data-source quotes for; none:
    // nothing is subscribed or unsubscribed.
    virtual std::shared_ptr<IQuoteListener> dataSourceQuoteListener() = 0;
    // The host needs this room (the floating arrow host).
    virtual void widgetSizeChanged(double width, double height) {
        (void)width;
        (void)height;
    }
    // The host needs this height (the order entry host).
    virtual void widgetHeightChanged(double height) { (void)height; }
};

} // namespace quantelo
