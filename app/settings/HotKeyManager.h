#pragma once

// The hot keys' owner and dispatcher: the nine groups with their defaults,
// the panel the user works in (the last responder, set by tab containers,
// detached windows, the full-screen host and mouse-downs), the lookup of a
// key-down's hot key for that panel and the dispatch of its action. Three
// groups work everywhere (general, tables, trading), the other six only in
// their panel. Typed over QWidget so that this folder needs nothing of the
// panels above it: a responder is a widget implementing HotKeyResponder. The
// application root owns the run's one; panels reach it through their
// context. Main thread.

#include "controls/keys/HotKey.h"
#include "properties/model/IProperty.h"
#include "settings/HotKeyDictionary.h"
#include "settings/HotKeyTradingPolicy.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace quantelo {

class HotKeyHelper;
class HotKeyResponder;
class PropertyManager;
class SymbolicHotKeySource;
struct AccountRules;
struct KeyPress;

class HotKeyManager : public QObject, public IProperty {
    Q_OBJECT

public:
    // Stored as "PropertiesHotKeyManager.json": the factory copy in the
    // general properties folder, the user's in the user properties folder.
    QUANTELO_PROPERTY_HOLDER(HotKeyManager)
    static constexpr std::size_t groupCount = 9;

    // Over the shared layout mapping.
    HotKeyManager();
    explicit HotKeyManager(HotKeyHelper& helper);

    // general, tables, trading, chart, marketDepth, positions, watchList,
    // workingOrders, matrix.
    const std::array<std::shared_ptr<HotKeyDictionary>, groupCount>& groups() const { return groups_; }
    HotKeyDictionary& group(EPropertySubGroupID type) const;

    // Every group's properties in group order (see HotKeyDictionary).
    std::vector<std::shared_ptr<HotkeyDynProperty>> dynProperties(const AccountRules* rules) const;

    // ---- Settings holder: every hot key of every group, the hidden ones too
    // (their rows carry isHidden), so that a hot key of a group the account
    // does not allow today is stored and restored all the same.
    DynPropertyList getProperties() override;
    std::string propertiesKey() const override { return "HotKeys"; }
    // Puts the stored factory copy back into the hot keys (the user's own set
    // is not read; without the copy nothing changes), binds them to the main
    // menu again and answers the properties that changed (presence, enabled
    // state or shown combination). With `logChanges` those are sent to the
    // change log as one message, which lists none when nothing changed.
    DynPropertyList resetToDefaults(PropertyManager& properties, bool logChanges);

    QWidget* lastResponder() const { return lastResponder_; }
    void setLastResponder(QWidget* responder) { lastResponder_ = responder; }
    // The last responder changed from `previous` (set it first): the old one
    // resigns, the new one becomes first responder, and
    // lastResponderChangedNotification is emitted. Nothing when unchanged.
    void lastResponderChanged(QWidget* previous);

    // The application's main menu (a widget whose actions are its items; none
    // until one is built): menu-bound hot keys are written into its items as
    // shortcuts, and validation checks its shortcuts.
    void setMainMenu(QWidget* menu) { mainMenu_ = menu; }
    QWidget* mainMenu() const { return mainMenu_; }
    // Binds every hot key of every group, in order, to its item of the main
    // menu (HotKeyHelper::applyToMenu).
    void applyMenuKeyEquivalents();

    // The layout mapping the hot keys are matched with.
    HotKeyHelper& helper() const { return helper_; }

    // The main window (or a view inside it, whichever window holds it when
    // a key is pressed): its view answers while no panel does, and its
    // panels answer while no window of the application is active.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    QWidget* mainWindow() const { return mainWindow_; }

    // A full-screen panel's window, whose host hands the panel every press
    // itself (handleFullScreenKeyDown): handleKeyDown leaves its presses
    // alone, so that none is handled twice. Kept until removed or gone.
    void addFullScreenWindow(QWidget* window);
    void removeFullScreenWindow(QWidget* window);

    // The usable hot key of a press for `responder`: without modifiers only
    // F1 to F20; with a registered panel, the first match among the global
    // groups and the panel's own, none when that one is hidden or failed
    // validation; without one, the first usable match of any group.
    std::shared_ptr<HotKey> hotKeyForEvent(const KeyPress& press, const HotKeyResponder* responder) const;
    // Sends the press's hot key to `responder`: true when it answered (the
    // press is then dropped). Auto-repeats, presses while a modal window is
    // up, no responder, and a responder outside the window the user works in
    // (the active window; the main window while none is) or in a full-screen
    // window give false.
    bool handleKeyDown(const KeyPress& press, QWidget* responder);
    bool handleKeyDown(const QKeyEvent& event, QWidget* responder);
    // The same for the panel a full-screen window shows, whatever window
    // that is (its host hands it every press in that window).
    bool handleFullScreenKeyDown(const KeyPress& press, QWidget* panel);

    // Hides the panel groups and the four panel-opening general hot keys the
    // main account's rules do not allow (all of them without an account).
    // The rules are kept (accountRules()) for the editors' validation passes.
    void applyAccountRules(const AccountRules* rules);
    // The rules applied last; none before any were (or without an account).
    const AccountRules* accountRules() const { return accountRules_.get(); }

    // The system's shortcuts validation checks; none: nothing is taken by
    // the system.
    void setSystemShortcuts(std::shared_ptr<const SymbolicHotKeySource> source) {
        systemShortcuts_ = std::move(source);
    }
    const SymbolicHotKeySource* systemShortcuts() const { return systemShortcuts_.get(); }

    // Another hot key the same key combination already fires in one of the
    // areas `hotkey` works in (the global groups and its own group), with
    // `hotkey`'s enabled state; none when the only ones are the same function.
    std::shared_ptr<HotKey> conflictingHotKey(const HotKey& hotkey) const;

    // The recorder's key-down monitor: while installed, every key-down goes to
    // `handler` first (dropped when it answers true) instead of the hot keys.
    // A second install keeps the first handler.
    void installKeyDownMonitor(std::function<bool(const QKeyEvent&)> handler);
    void removeKeyDownMonitor();
    bool hasKeyDownMonitor() const { return static_cast<bool>(keyDownMonitor_); }
    // A key-down of the application: to the monitor when one is installed,
    // else handleKeyDown with the last responder (the main window's view set
    // by setMainWindow while there is none).
    bool keyDown(const QKeyEvent& event);
    // A key of the application went up: the press it ends may act again
    // the next time it is pressed.
    void keyUp(const QKeyEvent& event);

    // The trading keys' rules and their open question, shared by every
    // panel: while it asks, a press of any hot key is dropped unanswered.
    HotKeyTradingPolicy& tradingPolicy() { return tradingPolicy_; }

Q_SIGNALS:
    void lastResponderChangedNotification();
    // A validation pass marked the hot keys anew (their errorString may have
    // changed): their editors refresh.
    void hotKeysValidated();

private:
    // handleKeyDown after its main-window test.
    bool dispatch(const KeyPress& press, QWidget* responder);

    HotKeyHelper& helper_;
    std::array<std::shared_ptr<HotKeyDictionary>, groupCount> groups_;
    std::function<bool(const QKeyEvent&)> keyDownMonitor_;
    QPointer<QWidget> lastResponder_;
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> mainMenu_;
    std::vector<QPointer<QWidget>> fullScreenWindows_;
    HotKeyTradingPolicy tradingPolicy_;
    // The physical press whose action ran last, until its key goes up: one
    // press runs one action, however many roads offer it (its shortcut
    // check and key-down, the input monitor of a main window that is going
    // beside that of the one taking its place).
    struct ActedPress {
        std::uint16_t keyCode = 0;
        std::uint64_t flags = 0;
        std::uint64_t timestamp = 0;
    };
    std::optional<ActedPress> actedPress_;
    std::shared_ptr<const AccountRules> accountRules_;
    std::shared_ptr<const SymbolicHotKeySource> systemShortcuts_;
};

} // namespace quantelo
