#pragma once

// The panel kinds the workspace knows by name, and the factories that make
// them. The application root owns the run's registry; the shell fills its
// slots with each panel kind's explicit calls at start and hands it to the
// main window, whose containers make their panels from it. A name without a
// filled slot makes nothing. Every factory is handed the PanelContext the
// shell gave the registry. Main thread.

#include "workspace/PanelContext.h"
#include "workspace/panel/PanelFileList.h"

#include "workspace/records/PanelNames.h"

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class BaseViewController;
class WindowObject;
class WorkspaceManager;

// The ways a panel kind is made. Any of them may be empty.
struct PanelFactory {
    // A fresh panel from the kind's own interface (the modal dialogs).
    std::function<std::unique_ptr<BaseViewController>(const PanelContext&)> makeNew;
    // A panel from its encoding; nothing when the encoding does not decode.
    std::function<std::unique_ptr<BaseViewController>(const PanelContext&, const nlohmann::json&)> decode;
    // A modal panel for the requested name (a kind may serve two names).
    std::function<std::unique_ptr<BaseViewController>(const PanelContext&, std::string_view name)> makeModal;
    // Optional: a panel from its file's text, for a kind that decodes some
    // of its records while the text is read; nothing when it does not decode
    // (the text refused as parseJsonText refuses it). Used instead of
    // `decode` for files; `decode` must be given too.
    std::function<std::unique_ptr<BaseViewController>(const PanelContext&, std::string_view text)> decodeText;
};

class PanelRegistry {
public:
    static constexpr std::size_t registryNameCount = kPanelRegistryNameCount;
    static constexpr std::size_t panelNameCount = kPanelNameCount;

    // The names a panel may be filed under, searched in this order.
    static const std::array<std::string_view, registryNameCount>& panelRegistryNames();
    // The registry names and the three panels kept out of the workspace.
    static const std::array<std::string_view, panelNameCount>& panelNames();
    // Whether the name is one of panelNames(), compared whole and by case.
    static bool isPanelName(std::string_view name);
    // What the user reads for a panel name: the English (or the chosen
    // language's) text of its display name key; the name itself for a name
    // outside panelNames().
    static std::string displayName(std::string_view name);

    // Fills the slot of a name of panelNames(); any other name is refused.
    bool registerPanel(std::string_view name, PanelFactory factory);
    // The filled slot of the name, or nothing.
    const PanelFactory* factory(std::string_view name) const;
    // Empties every slot (tests).
    void clear();

    // The context every factory is handed; the shell sets it when it makes
    // the session's context and takes it back (nullptr) when that goes. An
    // empty context while none is set.
    void setContext(std::shared_ptr<const PanelContext> context);
    const PanelContext& context() const;

private:
    std::map<std::string, PanelFactory, std::less<>> factories_;
    std::shared_ptr<const PanelContext> context_;
};

// The name a panel is filed under: its holder class name when that is a
// registry name, else its tableControllerName() when that is one, else
// nothing. Names are compared whole.
std::optional<std::string> registryName(const BaseViewController* panel);

// The class name of the notifications panel.
inline constexpr std::string_view kNotificationsPanelName = "NotificationsViewController";
// The name a panel's file and record are stored under: its registry name, or
// for the notifications panel (restored by its class name, though not in the
// registry's list) that class name; nothing for a panel that is not stored.
std::optional<std::string> storedPanelName(const BaseViewController* panel);

// A new panel of the kind from its template (the bundle's `name`.json),
// marked isNewController. Nothing, silently, for a name outside the table, an
// empty slot or a missing template; "### CONTROLLER NO LOCAL DATA" when the
// template cannot be read and "### CONTROLLER DECODE FAILED 🤬" when it does
// not decode.
std::unique_ptr<BaseViewController> makePanelController(const PanelRegistry& registry, std::string_view name);

// Decodes the text as a panel of the kind; nothing when it is not JSON, the
// slot is empty or the panel's decoding refuses it.
std::unique_ptr<BaseViewController> decodePanelController(const PanelRegistry& registry,
                                                          std::string_view name, const std::string& data);

// The modal dialogs by name: "WithdrawalViewController", "ReportViewController",
// "ChangePasswordViewController", "ChangeTradingPasswordViewController" (the
// password dialog for the trading password) and "ProductsViewController";
// anything else, or an empty slot, gives nothing.
std::unique_ptr<BaseViewController> makeModalController(const PanelRegistry& registry, std::string_view name);

// A window node's panel, filed by the registry (the node is a record and
// knows no panel).
// A panel file's text: indented, one member per line, down to the records of
// a panel's lists (a chart pane's drawings and indicators, a table's rows);
// each record below that on one line of its own, without spaces. A drawing of
// many points, or a chart of many drawings, is written in a fraction of the
// fully indented size, and reads the same. Throws as nlohmann's dump (text
// that is not UTF-8).
// The markers of `lists` in `panel` are written as the lists' records.
std::string panelFileText(const nlohmann::ordered_json& panel, const std::vector<PanelFileList>& lists = {});
// The same text written into `folder` as writeJsonFileInPieces writes: the
// text goes to the file as it is made (no whole copy of it in memory) and
// replaces the old file only once whole. Throws as panelFileText, the old
// file then left as it was.
bool writePanelFile(const nlohmann::ordered_json& panel, const std::vector<PanelFileList>& lists,
                    const std::string& folder, const std::string& name);

// Records the panel in the node and writes the panel's file into `folder`:
// the panel's stored name becomes the node's contentClassName, and the node
// and the panel take the manager's next id. A panel without a stored name
// leaves the node as it is and writes nothing. Answers whether the file was
// written (or nothing had to be).
bool saveController(WindowObject& node, BaseViewController& panel, WorkspaceManager& manager,
                    const std::string& folder);
// The panel of the node: its file in `folder` (the workspace folder by
// default), or its kind's template when the file is missing or does not
// decode. A file that does not decode is moved aside to "<file>.bad", or the
// next free "<file>.N.bad" (the console names it) before the template's panel takes its place, so the next
// save does not write over it; `keptAside`, when given, is then set to the
// path it was kept as (left as it is otherwise). When the template fails too
// the file stays where it is. A file whose panel decoded without some of its
// records (BaseViewController::undecodedRecords) is copied as it was to
// "<file>.bad" or the next free "<file>.N.bad" (no older copy is replaced),
// since the next save writes the panel without them; `keptAside` names the
// copy and `leftOut`, when given, is then set to those records. A file that
// is there but cannot be read is set aside (setUnreadableFileAside) and the
// template's panel used. A file read is noted with the context's workspace
// manager (WorkspaceManager::noteFileRead). A name outside the panel table
// or a kind whose slot is empty gives nothing and touches no file.
//
// Whenever the kind's template stands in for a stored panel (no file for its
// id, a negative id or one beyond every integer, a file unreadable or not
// decoding) while `folder` exists, `notRead` is set: the user is to be told.
std::unique_ptr<BaseViewController> makeController(const PanelRegistry& registry, const WindowObject& node,
                                                   const std::string& folder,
                                                   std::string* keptAside = nullptr,
                                                   std::vector<std::string>* leftOut = nullptr,
                                                   bool* notRead = nullptr);
std::unique_ptr<BaseViewController> makeController(const PanelRegistry& registry, const WindowObject& node);

} // namespace quantelo
