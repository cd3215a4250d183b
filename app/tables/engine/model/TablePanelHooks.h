#pragma once

namespace quantelo {

class QuickTableDelegate;
class SymbolID;

// What the table engine asks of the panels its tables sit in. The engine
// knows no panel: the table panel base hands its table the workspace's
// answers (QuickTable::setPanelHooks), and a table without them draws as if it
// stood alone. Main thread.
class TablePanelHooks {
public:
    virtual ~TablePanelHooks() = default;

    // The height of the header a panel draws above its table when the table's
    // delegate is that panel; 0 otherwise.
    virtual double headerHeightAbove(const QuickTableDelegate* delegate) const = 0;
    // Whether some panel follows the instrument's live quotes.
    virtual bool quotesFollowed(const SymbolID& symbolID) const = 0;
};

} // namespace quantelo
