/*
 * Builds the default hot keys from one table, finds the hot key a press means and runs its action
 * on the responder. A press enters at keyDown, which gives it to an installed monitor or to
 * handleKeyDown; that checks the windows and hands it to dispatch, where repeats, modal windows
 * and second runs are stopped before the action is performed. Account rules and resets change the
 * shared HotKey objects that matching reads, so the next press follows them. The menu's shortcuts
 * are brought in line separately, by applyMenuKeyEquivalents.
 */
#include "settings/HotKeyManager.h"

#include "accounts/AccountRules.h"
#include "controls/keys/FunctionKey.h"
#include "controls/keys/HotKeyHelper.h"
#include "controls/keys/KeyPress.h"
#include "foundation/collections/DictionaryEntries.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "properties/model/PropertyManager.h"
#include "settings/HotKeyResponder.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <string_view>

namespace quantelo {

namespace {

using Group = EPropertySubGroupID;
using A = HotKeyAction;

// The defaults are in this platform's keys (KeyPress::fromEvent): Ctrl is the
// Control bit, Alt the Option bit, Meta the Command bit. Where the terminal's
// classic layout puts a command on Command, it is on Ctrl here; on Option, on
// Alt; on Control, on Ctrl too, unless it must stay apart from a Ctrl
// combination or would take an editing key (copy, paste, cut, select all,
// undo): then it is on Meta.
constexpr std::uint64_t shift = HotKey::shiftFlag;
constexpr std::uint64_t ctrl = HotKey::controlFlag;
constexpr std::uint64_t alt = HotKey::optionFlag;
constexpr std::uint64_t meta = HotKey::commandFlag;

// The order of `groups_`, and so of matching, conflict search and the property lists. The three
// global groups must stay first: hotKeyForEvent takes indexes 0 to 2 as the global ones, while
// isGlobal names them by type.
constexpr Group groupOrder[HotKeyManager::groupCount] = {
    Group::general,   Group::tables,    Group::trading,       Group::chart,  Group::marketDepth,
    Group::positions, Group::watchlist, Group::workingOrders, Group::matrix,
};

// A default hot key. `key` is a key name, or "F1".."F20" / "Delete" for the
// function key table; "" is unassigned. With a menu item the action comes
// from the item once bound.
struct Default {
    Group group;
    const char* name; // after "general.settings.hotkeys."
    // 0 means no modifier. Such a default can fire only on a function key, because hotKeyForEvent
    // turns away other keys pressed without one.
    std::uint64_t flags;
    const char* key;
    const char* menuItem;
    // Read only when the row has no menu item.
    std::optional<HotKeyAction> action;
    // Handed to performHotKeyAction together with the action: 1, 2 or 3 in the marketDepth rows
    // named WithQty, -1 in the other rows.
    std::int64_t value;
};

// clang-format off
const Default defaults[] = {
    {Group::general, "Connections", meta, "c", "MainMenu.Item.Connections", {}, -1},
    {Group::general, "OpenOrderEntry", 0, "F9", "panel.newOrderEntry.headerPanel", {}, -1},
    {Group::general, "OpenChart", 0, "F7", "panel.menu.Chart", {}, -1},
    {Group::general, "OpenMD", 0, "F8", "panel.level2", {}, -1},
    {Group::general, "OpenPositions", 0, "F5", "panel.positions", {}, -1},
    {Group::general, "OpenWorkingOrders", 0, "F6", "panel.orders", {}, -1},
    {Group::general, "ShowHotkeys", alt, "h", nullptr, A::showHotkeysPreferences, -1},
    {Group::general, "ShowGeneralSettings", shift | ctrl, "p", "MainMenu.Item.Preferences", {}, -1},

    {Group::tables, "OpenSymbolsLook", ctrl, "l", nullptr, A::showInstrumentLookup, -1},
    {Group::tables, "WindowSearch", ctrl, "f", nullptr, A::showSearch, -1},
    {Group::tables, "ViewSettings", ctrl, "p", nullptr, A::showSettingsHotKey, -1},

    {Group::trading, "CancelAllOrdersImidietly", shift | ctrl, "o", nullptr, A::cancelAllOrdersImmediatly, -1},
    {Group::trading, "CloseAllPositionsImidietly", shift | meta, "p", nullptr, A::closeAllPositionsImmediatly, -1},
    {Group::trading, "CLXAll", shift | ctrl, "x", nullptr, A::clxAllImmediatly, -1},

    {Group::chart, "StartCharttrading", alt, "t", nullptr, A::mouseTradingSwitch, -1},
    {Group::chart, "FullScreenMode", alt, "f", nullptr, A::toFullscreen, -1},
    {Group::chart, "DrawingMode", alt, "d", nullptr, A::showDrawingToolBar, -1},
    {Group::chart, "IndicatorMode", alt, "i", nullptr, A::showIndicatorsLookup, -1},
    {Group::chart, "Scaling", alt, "j", nullptr, A::autoManualScallingSwitch, -1},
    {Group::chart, "Style", alt, "m", nullptr, A::changeChartStyle, -1},
    {Group::chart, "InfoDisplay", alt, "n", nullptr, A::infoWindowSwitch, -1},
    {Group::chart, "ClearChart", ctrl, "Delete", nullptr, A::clearChart, -1},
    {Group::chart, "Volume", alt, "v", nullptr, A::displayVolumeSwitch, -1},
    {Group::chart, "Crosshair", alt, "r", nullptr, A::crossHairSwitch, -1},
    {Group::chart, "ZoomIn", alt, "x", nullptr, A::zoomIn, -1},
    {Group::chart, "ZoomOut", alt, "z", nullptr, A::zoomOut, -1},
    {Group::chart, "md.setQty", shift | ctrl, "r", nullptr, A::setQtyToOpenedPositions, -1},
    {Group::chart, "md.cancelLast", shift | ctrl, "1", nullptr, A::cancelLastOrder, -1},
    {Group::chart, "md.cancelAll", shift | ctrl, "2", nullptr, A::cancelAllOrdersForSelectedSymbol, -1},
    {Group::chart, "CancelBuyOrderLastPrice", shift | ctrl, "3", nullptr, A::cancelLastPriceBuyOrders, -1},
    {Group::chart, "CancelSellOrderLastPrice", shift | ctrl, "4", nullptr, A::cancelLastPriceSellOrders, -1},
    {Group::chart, "PeriodTick", alt, "1", nullptr, A::setTickPeriod, -1},
    {Group::chart, "Period1m", alt, "2", nullptr, A::set1mPeriod, -1},
    {Group::chart, "Period5m", alt, "3", nullptr, A::set5mPeriod, -1},
    {Group::chart, "Period15m", alt, "4", nullptr, A::set15mPeriod, -1},
    {Group::chart, "Period30m", 0, "", nullptr, A::set30mPeriod, -1},
    {Group::chart, "Period1h", alt, "5", nullptr, A::setT1hPeriod, -1},
    {Group::chart, "Period4h", alt, "6", nullptr, A::set4hPeriod, -1},
    {Group::chart, "Period1d", alt, "7", nullptr, A::set1DayPeriod, -1},
    {Group::chart, "Period1w", alt, "8", nullptr, A::set1WeekPeriod, -1},
    {Group::chart, "Period1M", alt, "9", nullptr, A::set1MonthPeriod, -1},
    {Group::chart, "Period1y", 0, "", nullptr, A::set1YearPeriod, -1},

    {Group::marketDepth, "md.setQty", shift | ctrl, "r", nullptr, A::setQtyToOpenedPositions, -1},
    {Group::marketDepth, "md.cancelLast", shift | ctrl, "1", nullptr, A::cancelLastOrder, -1},
    {Group::marketDepth, "md.cancelAll", shift | ctrl, "2", nullptr, A::cancelAllOrdersForSelectedSymbol, -1},
    {Group::marketDepth, "PlaceBuyOrderWithPositionQty", shift | ctrl, "3", nullptr, A::placeBuyOrderAmountPosition, -1},
    {Group::marketDepth, "PlaceSellOrderWithPositionQty", shift | ctrl, "4", nullptr, A::placeSellOrderAmountPosition, -1},
    {Group::marketDepth, "PlaceBuyOrderWithQty1", 0, "", nullptr, A::placeBuyOrderWorkingAmount, 1},
    {Group::marketDepth, "PlaceSellOrderWithQty1", 0, "", nullptr, A::placeSellOrderWorkingAmount, 1},
    {Group::marketDepth, "PlaceBuyOrderWithQty2", 0, "", nullptr, A::placeBuyOrderWorkingAmount, 2},
    {Group::marketDepth, "PlaceSellOrderWithQty2", 0, "", nullptr, A::placeSellOrderWorkingAmount, 2},
    {Group::marketDepth, "PlaceBuyOrderWithQty3", 0, "", nullptr, A::placeBuyOrderWorkingAmount, 3},
    {Group::marketDepth, "PlaceSellOrderWithQty3", 0, "", nullptr, A::placeSellOrderWorkingAmount, 3},
    {Group::marketDepth, "CancelBuyOrderLastPrice", shift | ctrl, "5", nullptr, A::cancelLastPriceBuyOrders, -1},
    {Group::marketDepth, "CancelSellOrderLastPrice", shift | ctrl, "6", nullptr, A::cancelLastPriceSellOrders, -1},
    {Group::marketDepth, "buyMarketByAmountPosition", 0, "", nullptr, A::buyMarketByPositionAmount, -1},
    {Group::marketDepth, "sellMarketByAmountPosition", 0, "", nullptr, A::sellMarketByPositionAmount, -1},
    {Group::marketDepth, "buyBid", 0, "", nullptr, A::buyBid, -1},
    {Group::marketDepth, "sellAsk", 0, "", nullptr, A::sellAsk, -1},
    {Group::marketDepth, "prepareLMTOrder", 0, "", nullptr, A::prepareLMTOrder, -1},

    {Group::positions, "ClosePositions", alt, "1", nullptr, A::closeSelectedAction, -1},
    {Group::positions, "ModifyPositions", alt, "2", nullptr, A::modifyBtnAction, -1},

    {Group::watchlist, "RemoveSymbol", ctrl, "Delete", nullptr, A::removeSelectedSymbolsLeft, -1},
    {Group::watchlist, "AddSymbol", alt, "2", nullptr, A::showInstrumentLookup, -1},

    {Group::workingOrders, "CancelOrder", alt, "1", nullptr, A::cancelSelectedBtnAction, -1},
    {Group::workingOrders, "ModifyOrder", alt, "2", nullptr, A::modifyOrderBtnAction, -1},
    {Group::workingOrders, "ChangeToMarket", alt, "3", nullptr, A::changeToMarketBtnAction, -1},

    {Group::matrix, "md.cancelLast", shift | ctrl, "1", nullptr, A::cancelLastOrder, -1},
    {Group::matrix, "md.cancelAll", shift | ctrl, "2", nullptr, A::cancelAllOrdersForSelectedSymbol, -1},
    {Group::matrix, "CancelBuyOrderLastPrice", shift | ctrl, "3", nullptr, A::cancelLastPriceBuyOrders, -1},
    {Group::matrix, "CancelSellOrderLastPrice", shift | ctrl, "4", nullptr, A::cancelLastPriceSellOrders, -1},
    {Group::matrix, "md.setQty", shift | ctrl, "r", nullptr, A::setQtyToOpenedPositions, -1},
};
// clang-format on

// The registered panel class names with a group of their own.
constexpr std::pair<std::string_view, Group> panelGroups[] = {
    {"WatchListTableViewController", Group::watchlist},
    {"WorkingOrdersTableViewController", Group::workingOrders},
    {"PositionsTableViewController", Group::positions},
    {"ChartPanelViewController", Group::chart},
    {"MarketDepthTableViewController", Group::marketDepth},
    {"SuperDOMViewController", Group::matrix},
};

// Put before a row's name to form the key a group files the hot key under: "OpenChart" is found as
// "general.settings.hotkeys.OpenChart". applyAccountRules looks its keys up the same way, so
// renaming a row there needs the same change here.
const std::string prefix = "general.settings.hotkeys.";

// Tells function keys from key names by spelling: "F9" gives f(9) and "F12" gives f(12), while
// "f", "1" and the unassigned "" give none and are looked up as key names. The case matters, as
// "f" is a letter in the table.
std::optional<FunctionKey> functionKeyNamed(std::string_view key) {
    if (key == "Delete") {
        return FunctionKey::deleteKey();
    }
    if (key.size() >= 2 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        return FunctionKey::f(std::stoi(std::string(key.substr(1))));
    }
    return std::nullopt;
}

// Makes a fresh HotKey from a table row. A function key goes through the factories that take it
// directly; another key has its code looked up by name in the helper. In both branches a menu item
// takes the place of the action, and the value is set at the end for either kind.
std::shared_ptr<HotKey> makeDefault(const Default& row, HotKeyHelper& helper) {
    const std::string localization = prefix + row.name;
    std::shared_ptr<HotKey> out;
    if (const auto function = functionKeyNamed(row.key)) {
        out = row.menuItem != nullptr
                  ? HotKey::forMenuFunctionKey(row.menuItem, row.flags, *function, localization)
                  : HotKey::forFunctionKey(row.flags, *function, localization, row.action);
    } else {
        out = std::make_shared<HotKey>(row.flags, row.key, helper.keyCodeForKeyName(row.key), row.key);
        out->localizedString = localization;
        if (row.menuItem != nullptr) {
            out->menuItemEquivalentLocalizedString = row.menuItem;
        } else {
            out->selector = row.action;
        }
    }
    out->value = row.value;
    return out;
}

// Compares what two hot keys do, not their combination or identity. That keeps conflictingHotKey
// from reporting a hot key against itself or against an equal entry in a group.
bool sameFunction(const HotKey& a, const HotKey& b) {
    return a.selector == b.selector &&
           a.menuItemEquivalentLocalizedString == b.menuItemEquivalentLocalizedString &&
           a.localizedString == b.localizedString;
}

bool isGlobal(Group type) {
    return type == Group::general || type == Group::tables || type == Group::trading;
}

} // namespace

HotKeyManager::HotKeyManager() : HotKeyManager(HotKeyHelper::shared()) {}

// All the groups must exist before the first row is appended, as group() searches them by type.
// Rows are appended in table order, which becomes the display order and decides which of two equal
// combinations in a group is matched first.
HotKeyManager::HotKeyManager(HotKeyHelper& helper) : helper_(helper) {
    for (std::size_t i = 0; i < groupCount; ++i) {
        groups_[i] = std::make_shared<HotKeyDictionary>(groupOrder[i]);
    }
    for (const Default& row : defaults) {
        group(row.group).append(makeDefault(row, helper_));
    }
}

HotKeyDictionary& HotKeyManager::group(EPropertySubGroupID type) const {
    for (const auto& held : groups_) {
        if (held->type() == type) {
            return *held;
        }
    }
    return *groups_.front();
}

std::vector<std::shared_ptr<HotkeyDynProperty>>
HotKeyManager::dynProperties(const AccountRules* rules) const {
    std::vector<std::shared_ptr<HotkeyDynProperty>> out;
    for (const auto& held : groups_) {
        auto properties = held->dynProperties(rules);
        out.insert(out.end(), properties.begin(), properties.end());
    }
    return out;
}

// Takes the hot keys of all groups whatever the account's rules, unlike dynProperties, so a reset
// also reaches the groups the user may not see. The property objects are new at each call, though
// the hot keys in them are shared.
DynPropertyList HotKeyManager::getProperties() {
    DynPropertyList out;
    for (const auto& held : groups_) {
        for (auto& property : held->allDynProperties()) {
            out.push_back(std::move(property));
        }
    }
    return out;
}

// Finds out what a reset changed by describing every hot key before it and comparing afterwards.
// Returns the properties whose hot key came or went, was switched on or off, or shows another
// combination; the caller gets them whether or not they are logged.
DynPropertyList HotKeyManager::resetToDefaults(PropertyManager& properties, bool logChanges) {
    // The hot keys are changed in place: what they were is kept as text.
    struct Before {
        std::optional<std::string> key;
        EPropertyGroupID group;
        EPropertySubGroupID subGroup;
        bool present;
        bool enabled;
        // The combination as displayed, compared as text after the reset.
        std::string shown;
    };
    std::vector<Before> before;
    for (const auto& property : getProperties()) {
        const auto* hotkey = dynamic_cast<const HotkeyDynProperty*>(property.get());
        const HotKey* value = hotkey ? hotkey->value().get() : nullptr;
        before.push_back({property->key, property->groupID, property->subGroupId, value != nullptr,
                          value && value->enabled, value ? value->displayString() : std::string()});
    }
    // Must stand between the two readings: the text above is taken from the old state, the
    // properties below from the new one.
    properties.resetProperties(*this, true, false);
    DynPropertyList changed;
    for (const auto& property : getProperties()) {
        // Matched by key and groups, because getProperties returns new objects each time and
        // pointers would never be equal. The sub-group counts since one name, such as "md.setQty",
        // stands in the chart, marketDepth and matrix groups.
        const auto old = std::find_if(before.begin(), before.end(), [&](const Before& entry) {
            return entry.key == property->key && entry.group == property->groupID &&
                   entry.subGroup == property->subGroupId;
        });
        if (old == before.end()) {
            continue;
        }
        const auto* hotkey = dynamic_cast<const HotkeyDynProperty*>(property.get());
        const HotKey* value = hotkey ? hotkey->value().get() : nullptr;
        // When there was no hot key before and there is none now, both halves are false and the
        // property is not listed. The second half reads `value` only when it is set.
        if (old->present != (value != nullptr) ||
            (value && (old->enabled != value->enabled || old->shown != value->displayString()))) {
            changed.push_back(property);
        }
    }
    if (logChanges) {
        // Nothing is sent when the message gives no JSON text.
        if (const std::optional<std::string> text =
                jsonString(LoggingManager::shared().makeSnapshotMessage(changed, false))) {
            LoggingManager::shared().send(*text);
        }
    }
    applyMenuKeyEquivalents();
    return changed;
}

// Expects `lastResponder_` to be set already and `previous` to be the one before it. The old
// responder resigns before the new one takes over, and the signal comes last, when both know their
// state. Going from a panel to none still resigns the panel and emits; the same responder twice,
// or none to none, does nothing.
void HotKeyManager::lastResponderChanged(QWidget* previous) {
    if (previous != nullptr) {
        if (previous == lastResponder_) {
            return;
        }
        if (auto* responder = dynamic_cast<HotKeyResponder*>(previous)) {
            responder->resignHotKeyFirstResponder();
        }
    } else if (lastResponder_ == nullptr) {
        return;
    }
    if (auto* responder = dynamic_cast<HotKeyResponder*>(lastResponder_.data())) {
        responder->becomeHotKeyFirstResponder();
    }
    Q_EMIT lastResponderChangedNotification();
}

std::shared_ptr<HotKey> HotKeyManager::hotKeyForEvent(const KeyPress& press,
                                                      const HotKeyResponder* responder) const {
    // Typing must stay typing: a plain "t" ends here, while Alt+T goes on to the groups and F9
    // passes without a modifier.
    if (KeyPress::normalized(press.rawFlags) == 0 && !helper_.isFunctionKey(press.keyCode)) {
        return nullptr;
    }
    // A key code of zero is accepted as a match only when the press gave the letter A; for other
    // presses the matching is told not to allow it.
    const bool allowZero =
        press.charactersIgnoringModifiers == "a" || press.charactersIgnoringModifiers == "A";
    // A hot key that failed validation or is hidden by the account's rules is found by matching
    // but must not run.
    const auto usable = [](const std::shared_ptr<HotKey>& hotkey) {
        return hotkey && !hotkey->hasError && !hotkey->isHidden ? hotkey : nullptr;
    };
    const std::optional<std::string> name =
        responder != nullptr ? responder->hotKeyRegistryName() : std::nullopt;
    if (name) {
        // The first match of the global groups, then the panel's own, in
        // that order (the area the panel works in).
        for (std::size_t i = 0; i < 3; ++i) {
            // The first global match decides, even when `usable` turns it down: the panel's own
            // group is then not searched.
            if (auto found = groups_[i]->firstMatch(press.rawFlags, press.keyCode, allowZero, helper_)) {
                return usable(found);
            }
        }
        // The panel's name picks the one group searched, so a combination can mean different
        // things: Alt+1 is closeSelectedAction in positions and cancelSelectedBtnAction in
        // workingOrders. A named panel without a row here gets the global hot keys only.
        for (const auto& [panel, type] : panelGroups) {
            if (panel == *name) {
                return usable(group(type).firstMatch(press.rawFlags, press.keyCode, allowZero, helper_));
            }
        }
        return nullptr;
    }
    // A responder without a registry name searches every group in order. Here a match that is not
    // usable does not end the search; the next group is tried.
    for (const auto& held : groups_) {
        if (auto found = usable(held->firstMatch(press.rawFlags, press.keyCode, allowZero, helper_))) {
            return found;
        }
    }
    return nullptr;
}

// Decides whether the responder's window may take the press before dispatch looks for a hot key.
// False leaves the press to its normal way.
bool HotKeyManager::handleKeyDown(const KeyPress& press, QWidget* responder) {
    if (responder != nullptr) {
        QWidget* window = responder->window();
        for (const QPointer<QWidget>& fullScreen : fullScreenWindows_) {
            // The panels of a listed window get their presses through handleFullScreenKeyDown, so
            // the ordinary path leaves them alone.
            if (fullScreen == window) {
                return false;
            }
        }
        // A responder left from a window the user has since left (a panel
        // of another floating window, or of the main window while a panel's
        // window has the keys) does not take the press.
        QWidget* working = QApplication::activeWindow();
        // With no active window of the application the main window counts as the working one. If
        // that is missing too, the responder is not held back by its window.
        if (working == nullptr && mainWindow_ != nullptr) {
            working = mainWindow_->window();
        }
        if (working != nullptr && window != working) {
            return false;
        }
    }
    return dispatch(press, responder);
}

void HotKeyManager::addFullScreenWindow(QWidget* window) {
    // Removing first keeps a window listed once however often it is added, and clears out entries
    // whose window has been destroyed.
    removeFullScreenWindow(window);
    if (window != nullptr) {
        fullScreenWindows_.emplace_back(window);
    }
}

void HotKeyManager::removeFullScreenWindow(QWidget* window) {
    std::erase_if(fullScreenWindows_,
                  [window](const QPointer<QWidget>& held) { return held == nullptr || held == window; });
}

// Skips the window checks of handleKeyDown, which would refuse the press because the panel's
// window is on the full-screen list.
bool HotKeyManager::handleFullScreenKeyDown(const KeyPress& press, QWidget* panel) {
    return dispatch(press, panel);
}

// The last stage for both paths. True means the press is used up and goes no further, which covers
// a press that is swallowed without running anything; false lets shortcuts and widgets have it.
bool HotKeyManager::dispatch(const KeyPress& press, QWidget* responder) {
    // Holding a key down must not repeat an order action, so only the first press of a hold can
    // run one.
    if (press.isAutoRepeat || responder == nullptr) {
        return false;
    }
    if (QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    auto* target = dynamic_cast<HotKeyResponder*>(responder);
    if (target == nullptr) {
        return false;
    }
    const auto hotkey = hotKeyForEvent(press, target);
    // A menu hot key that has no action yet leaves the press alone, so that the menu item's own
    // shortcut can answer it.
    if (!hotkey || !hotkey->selector) {
        return false;
    }
    if (tradingPolicy_.isAsking()) {
        // One press, one action: nothing runs, and nothing else sees it,
        // while a trading question is open.
        return true;
    }
    // Recognises a press by key code, modifiers and timestamp. A press stamped 5000 that is
    // offered twice runs once and is answered true the second time; the same keys stamped 5200 are
    // a new press and run again. A press without a timestamp cannot be told apart and is not
    // checked.
    if (press.timestamp) {
        const std::uint64_t flags = KeyPress::normalized(press.rawFlags);
        if (actedPress_ && actedPress_->keyCode == press.keyCode && actedPress_->flags == flags &&
            actedPress_->timestamp == *press.timestamp) {
            // The same press offered again: its action ran once already.
            return true;
        }
        // Noted before the action runs: the action may run a loop of its own
        // in which the press is offered again.
        actedPress_ = ActedPress{press.keyCode, flags, *press.timestamp};
    }
    // The hot key is held while its action runs: an action may replace it.
    const std::shared_ptr<HotKey> held = hotkey;
    return target->performHotKeyAction(*held->selector, held->value);
}

void HotKeyManager::keyUp(const QKeyEvent& event) {
    // Only the key code is compared, since the modifiers may be let go before the key. A release
    // that belongs to auto-repeat is ignored because the key is still down.
    if (actedPress_ && !event.isAutoRepeat() && KeyPress::fromEvent(event).keyCode == actedPress_->keyCode) {
        actedPress_.reset();
    }
}

bool HotKeyManager::handleKeyDown(const QKeyEvent& event, QWidget* responder) {
    return handleKeyDown(KeyPress::fromEvent(event), responder);
}

// Sets the hidden flags from scratch for the given rules; null means nobody is signed in and hides
// the panel openers and the panel groups. The steps build on each other: openers, then whole
// groups, then the tick period key within the chart group.
void HotKeyManager::applyAccountRules(const AccountRules* rules) {
    // The held copy may itself be passed in to apply the rules again. Replacing it then would free
    // the object `rules` points to, which the rest of the method still reads.
    if (rules != accountRules_.get()) {
        accountRules_ = rules ? std::make_shared<const AccountRules>(*rules) : nullptr;
    }
    const bool signedIn = rules != nullptr;
    const std::pair<const char*, bool> openers[] = {
        {"OpenChart", signedIn && rules->allowChart},
        {"OpenMD", signedIn && rules->allowMarketDepth},
        {"OpenPositions", signedIn && rules->allowPositions},
        {"OpenWorkingOrders", signedIn && rules->allowWorkingOrders},
    };
    for (const auto& [name, allowed] : openers) {
        if (const auto hotkey = group(Group::general).hotKey(prefix + name)) {
            hotkey->isHidden = !allowed;
        }
    }
    for (const auto& held : groups_) {
        // Global groups are left out because setHidden writes the flag of every hot key in a
        // group, which would undo the openers' flags set just above.
        if (!isGlobal(held->type())) {
            held->setHidden(!panelGroupAllowed(held->type(), rules));
        }
    }
    // Within the chart's group as shown: the Tick-period key only where the
    // broker allows tick bars (a branding that names no kinds allows all).
    const std::vector<ChartAggregationType>& kinds = KXBrandingSettings::shared().allowedChartAggregations;
    const bool tickForbidden =
        !kinds.empty() && std::find(kinds.begin(), kinds.end(), ChartAggregationType::tick) == kinds.end();
    if (const auto tick = group(Group::chart).hotKey(prefix + "PeriodTick")) {
        // The loop above has just rewritten this flag from the chart permission, so the "or" adds
        // the broker's ban to that and carries nothing over from an earlier call.
        tick->isHidden = tick->isHidden || tickForbidden;
    }
}

// Returns the first other hot key that would answer the same combination, or null. The global
// groups are searched always, a panel group only when it holds this hot key; two panels may
// therefore share a combination, as marketDepth and matrix do with Ctrl+Shift+1.
std::shared_ptr<HotKey> HotKeyManager::conflictingHotKey(const HotKey& hotkey) const {
    for (const auto& held : groups_) {
        bool searched = isGlobal(held->type());
        for (const auto& [key, candidate] : held->entries()) {
            // The panel group is recognised by the object's address, so the caller has to pass the
            // group's own hot key: with a copy only the global groups are searched.
            searched = searched || candidate.get() == &hotkey;
        }
        if (!searched) {
            continue;
        }
        for (const auto& [key, candidate] : held->entries()) {
            if (candidate->matches(hotkey.modifierFlags, hotkey.keyCode, hotkey.enabled, false, helper_) &&
                !sameFunction(*candidate, hotkey)) {
                return candidate;
            }
        }
    }
    return nullptr;
}

void HotKeyManager::applyMenuKeyEquivalents() {
    for (const auto& held : groups_) {
        for (const auto& [key, hotkey] : held->entries()) {
            HotKeyHelper::applyToMenu(mainMenu_, *hotkey);
        }
    }
}

void HotKeyManager::installKeyDownMonitor(std::function<bool(const QKeyEvent&)> handler) {
    // The first handler stays until removeKeyDownMonitor; installing another meanwhile has no
    // effect.
    if (!keyDownMonitor_) {
        keyDownMonitor_ = std::move(handler);
    }
}

void HotKeyManager::removeKeyDownMonitor() { keyDownMonitor_ = nullptr; }

// An installed monitor replaces the normal handling altogether: its answer is returned as it is,
// and neither the window checks nor dispatch see the press.
bool HotKeyManager::keyDown(const QKeyEvent& event) {
    if (keyDownMonitor_) {
        // Held while it runs: the handler may remove itself.
        const auto handler = keyDownMonitor_;
        return handler(event);
    }
    // Without a panel the user works in, the main window's own view answers
    // what is addressed to the main window.
    QWidget* responder = lastResponder_ ? lastResponder_.data() : mainWindow_.data();
    return handleKeyDown(event, responder);
}

} // namespace quantelo
