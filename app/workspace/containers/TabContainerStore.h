#pragma once

// A tab container rebuilt from its workspace record, and written back into
// one. A saved panel the main account's rules withhold, one whose kind cannot
// be made here (an empty or unknown class, an empty factory slot, a file and
// template that both fail, a panel whose making throws) becomes a lock
// placeholder for its tab, holding the stored bytes; the rest of the
// container is restored. Main thread only.

#include <memory>
#include <string>

class QObject;

namespace quantelo {

struct Account;
class OpenPanels;
class TabViewController;
class WindowObject;
class WorkspaceManager;

// Delivers the events Qt holds for `root`, and the layout and update requests
// it holds for any object (those it merges, walking its list). A panel
// posts layout and polish requests while it is made, and Qt walks its whole
// list of held events for each request it merges or drops: a workspace made
// in one go, with no turn of the event loop between its panels, would grow
// that list with every panel, so each panel's events go out as it is made.
void deliverPostedEvents(QObject& root);

// Nothing without a main account or without tabs in the record. Each
// restored tab joins `openPanels` before the next tab is decided, so the
// limits count the tabs restored before it. Panel files come from `folder`.
// The tabs are made through the open panels' restore queue: the first turn's
// now, the rest (of a large workspace) in later turns of the main loop, in
// the record's order, after the tabs of containers made before this one. An
// allowed tab holds its record and builds its panel when it is first shown:
// only the active tab's panel is made during the restore.
std::unique_ptr<TabViewController> makeTabContainer(const WindowObject& record, OpenPanels& openPanels,
                                                    std::shared_ptr<const Account> mainAccount,
                                                    const std::string& folder);

// Fills the record's tabs from the strip, in display order, storing every
// panel's file in `folder` under the manager's next ids; answers whether
// every file was written. Tabs not made or not built yet are written as
// they were read, their files carried over unchanged.
bool storeTabContainer(WindowObject& record, TabViewController& container, WorkspaceManager& manager,
                       const std::string& folder);

} // namespace quantelo
