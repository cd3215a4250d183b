#pragma once

// The colour groups of linked panels: for each colour the instrument last
// published in it, and for each linked panel the callback that makes it show
// an instrument. A panel publishes its instrument when the user changes it and
// every visible listener of that colour is called back synchronously. The
// account side has the same shape; nothing registers account listeners, so it
// is only cleaned.
//
// Main thread only; callbacks may re-enter the manager.

#include "workspace/panel/LinkColor.h"
#include "workspace/panel/LinkObject.h"
#include "workspace/panel/LinkType.h"

#include "protocol/SymbolID.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quantelo {

class DataCache;
class SymbolInfo;

class LinkManager {
public:
    using SymbolPtr = std::shared_ptr<const SymbolInfo>;
    using InstrumentCallback = std::function<void(const SymbolPtr&)>;
    using DataCacheSource = std::function<std::shared_ptr<const DataCache>()>;

    // One per logged-in workspace: the application root owns it and hands it
    // to the panels in their PanelContext.
    LinkManager() = default;
    explicit LinkManager(DataCacheSource source) : dataCacheSource_(std::move(source)) {}

    // Where look-ups read the published symbol and account tables; the shell
    // gives the session's data cache. Without one, nothing is visible.
    void setDataCacheSource(DataCacheSource source);

    // Publishes the instrument in the colour group: stores its id (an absent
    // symbol removes the colour's entry; `none` stores nothing), then calls
    // every listener of the colour, over the table as it was when the walk
    // began, provided some account may see the instrument.
    void setLinkedSymbol(const SymbolPtr& symbol, LinkColor color);

    // The instrument a panel joining the colour adopts: the stored one while the
    // data cache still knows it, else the cache's first symbol, else nothing.
    SymbolPtr linkedSymbol(LinkColor color) const;

    // Registers the listener's callback under its colour. A listener already
    // registered keeps its stored colour and only its callback is replaced:
    // remove it first to move it to another colour.
    void addInstrumentListener(const QObject* listener, LinkColor color, InstrumentCallback callback);

    // Unregisters the listener from one side; then empties a colour table whose
    // listener table is empty, and drops colours no listener uses any more.
    void removeListener(const QObject* listener, LinkType type);

    // Whether at least one of the user's accounts may see the instrument.
    bool isSymbolVisible(const std::optional<SymbolID>& symbolID) const;

    // Removes the stored entries of red to purple that no listener of the type
    // uses.
    void pruneUnusedLinks(LinkType type);

    const std::map<LinkColor, SymbolID>& instrumentByLinkDictionary() const { return instrumentByLink_; }
    const std::map<LinkColor, std::int64_t>& accountByLinkDictionary() const { return accountByLink_; }
    std::size_t instrumentListenerCount() const { return instrumentListeners_.size(); }

    // Forgets every entry (tests).
    void reset();

private:
    struct InstrumentEntry {
        LinkObject key;
        InstrumentCallback callback;
    };
    struct AccountEntry {
        LinkObject key;
        std::int64_t account = 0;
    };

    std::shared_ptr<const DataCache> dataCache() const;

    std::map<LinkColor, SymbolID> instrumentByLink_;
    std::map<LinkColor, std::int64_t> accountByLink_;
    std::map<const QObject*, std::shared_ptr<InstrumentEntry>> instrumentListeners_;
    std::map<const QObject*, AccountEntry> accountListeners_;
    DataCacheSource dataCacheSource_;
};

} // namespace quantelo
