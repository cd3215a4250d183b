#pragma once

// The request parameters' headers reach <concepts>, which moc cannot parse.
#ifndef Q_MOC_RUN
#include "cache/InstrumentListRequestParams.h"
#endif
#include "controls/WeakDelegate.h"
#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/views/InfoPopoverViewController.h"
#include "lookup/suggest/InstrumentSuggestions.h"
#include "lookup/suggest/IntellisenseView.h"
#include "platform/NotificationCenter.h"
#include "properties/model/SessionLookups.h"
#include "protocol/SymbolID.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QLabel;
class QTimer;

namespace quantelo {

struct Account;
class DataCache;
class Instrument;
class InstrumentLookupViewController;
struct InstrumentLookupServices;
class SerieObject;
class SymbolInfo;
class SelectInstrumentView;

// The host of an instrument selector (held weakly).
class SelectInstrumentViewDelegate {
public:
    virtual ~SelectInstrumentViewDelegate() = default;
    // Every report of a choice, immediate or deferred.
    virtual void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) = 0;
    // Only the high/low selector reports checked sets.
    virtual void checkedInstrumentsChanged(const std::optional<std::unordered_set<SymbolID>>& symbols,
                                           bool allSelected) {
        (void)symbols;
        (void)allSelected;
    }
    // After instrumentSelected on an immediate report.
    virtual void instrumentConfirmed(const std::shared_ptr<const SymbolInfo>& symbol) { (void)symbol; }
};

// What a selector reaches of the session: the data cache now, the quote
// delays, the instrument requests and the notification centre that carries
// the session's notifications. Hosts hand it in; a panel context fills it.
struct InstrumentSelectorServices {
    std::function<std::shared_ptr<DataCache>()> dataCache;
    // The first positive delay of the symbol's level 1, 2, 3 and indicative quotes; 0 real time.
    std::function<std::int64_t(const SymbolID&)> quoteDelay;
    std::function<void(std::int32_t instrumentID)> requestInstrument;
    std::shared_ptr<NotificationCenter> notifications;
    // Opens the instrument lookup for the selector (the list button); none: the button does nothing.
    std::function<void(SelectInstrumentView&)> openLookup;
    // Opens the symbol info pop-up of the selection (the type plate) for the
    // host's account (null: the workspace toolbar's).
    std::function<void(const std::shared_ptr<const SymbolInfo>&, const std::shared_ptr<const Account>&,
                       QWidget* window)>
        showSymbolInfo;
    // The server's instrument search (unfixed lists) and the strikes of an
    // option series; each completion may run on any thread. None: nothing is asked.
    using ListCompletion = std::function<void(const std::vector<std::shared_ptr<const SymbolInfo>>& symbols,
                                              const InstrumentListRequestParams& params,
                                              const std::optional<std::string>& error)>;
    using SeriesCompletion =
        std::function<void(const std::vector<std::shared_ptr<const SymbolInfo>>& symbols)>;
    std::function<void(const InstrumentListRequestParams&, ListCompletion)> requestInstrumentList;
    std::function<void(std::int64_t contractID, const std::shared_ptr<const Instrument>&, SeriesCompletion)>
        loadOptionSeries;
    // The settings' series format, strike format and option separator; none: the defaults.
    std::function<InstrumentSearchSettings()> searchSettings;
    // The settings' current symbol: a cleared selector takes it at the end of a transfer.
    std::function<std::optional<SymbolID>()> currentSymbol;
    // The instrument groups the user's accounts may see (-1: every group); none: every group.
    std::function<std::set<std::int64_t>()> visibleInstrumentGroups;
};

// The instrument field of the panels and forms: the chosen instrument's full
// name with its type plate on the left, a delayed-quotes mark on the right and
// a list button while the mouse is over it. A choice is made by typing (the
// suggestion list), Enter on a full name, the arrows or the wheel (every
// instrument the user may see, in name order; reported once, 0.3 s after the
// last step) or the lookup window; every choice ends in setup, which hosts
// also call silently to show their own instrument. Main thread only.
class SelectInstrumentView : public IntellisenseView, public InstrumentTypeSignTextFieldProtocol {
    Q_OBJECT
public:
    explicit SelectInstrumentView(InstrumentSelectorServices services, QWidget* parent = nullptr);
    // Over the session's services (until panels hand theirs in).
    explicit SelectInstrumentView(QWidget* parent = nullptr);
    // Over the session's look-ups (the data cache only).
    explicit SelectInstrumentView(const SessionLookups& lookups, QWidget* parent = nullptr);
    ~SelectInstrumentView() override;

    // The host of immediate choices of selectors without a delegate (the first
    // detached order entry window's instrument row); filled from above, none until then.
    static std::function<SelectInstrumentViewDelegate*()>& fallbackDelegate();

    // `delegate` must implement SelectInstrumentViewDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    SelectInstrumentViewDelegate* delegate() const { return delegate_.get(); }

    // Shows the instrument (none clears). Silent: tells nobody; else deferred
    // reports 0.3 s after the last such call, immediate at once.
    void setup(const std::optional<SymbolID>& symbolID, bool silent, bool deferred = false);
    // A choice made through the control: shown and reported at once.
    virtual void selectSymbol(const std::optional<SymbolID>& symbolID);
    void stepSymbol(int step);
    void reloadAvailableSymbols();
    void notifyPendingChange();
    void updateDelayedQuotesIndicator();
    virtual void updateTypePlate();
    // The lookup's answer of checked symbols; nothing here (the high/low
    // selector keeps it).
    virtual void lookupDidCheckSymbols(InstrumentLookupViewController& lookup,
                                       const std::unordered_set<SymbolID>& symbols, bool allSelected);
    // Shows the selector with a caption above it in a popover beside the
    // rectangle (x, y, anchor's size) of the anchor, at the edge; its text
    // field takes the focus. The selector moves into the popover (a child of
    // the anchor) and stays there; ownPopover keeps it.
    void showInPopover(QWidget& anchor, PopoverEdge preferredEdge, int x, int y);

    const std::optional<SymbolID>& selectedSymbolID() const { return selectedSymbolID_; }
    const std::shared_ptr<const SymbolInfo>& selectedSymbol() const { return selectedSymbol_; }
    const std::vector<std::shared_ptr<const SymbolInfo>>& allAvailableObjects() const {
        return allAvailableObjects_;
    }
    int currentIndex() const { return currentIndex_; }
    QLabel* delayQuote() const { return delayQuote_; }
    InstrumentTypeSignTextField* typePlate() const { return typePlate_; }

    bool isSingleLookupType = true;
    // The popover the selector itself is shown in (the watchlist's); stepping reports nothing while it shows.
    QPointer<QWidget> ownPopover;
    // The account under which the symbol info pop-up opens.
    std::function<std::optional<std::int64_t>()> accountIDClosure;

    // ---- The search: local over the data cache, or on the server for unfixed lists.
    // Sends the waiting list request unless one is in flight.
    void sendPendingInstrumentListRequest();
    // Builds the rows of a server answer (`searchText` upper-cased).
    void instrumnetListResponseWithSymbols(const std::vector<std::shared_ptr<const SymbolInfo>>& symbols,
                                           const std::string& searchText);
    // Asks for the contracts of a series that has only its placeholder.
    void loadSeriesContracts(SerieObject& serie);
    // A list request in flight longer than this (ms) is given up.
    int listRequestGiveUpMs = 30000;

    const std::vector<IntellisenseObjectPtr>& baseObjects() const { return baseObjects_; }
    bool requestInProcess() const { return requestInProcess_; }
    const std::optional<InstrumentListRequestParams>& instrumentListRequestParams() const {
        return instrumentListRequestParams_;
    }
    const std::optional<InstrumentListRequestParams>& lastProcessedInstrumentListRequestParams() const {
        return lastProcessedInstrumentListRequestParams_;
    }

    // IntellisenseView
    double intellisensePanelWidth(const std::vector<IntellisenseObjectPtr>& suggestions) const override;
    void cancelIntellisense() override;
    void selectNextItem() override { stepSymbol(1); }
    void selectPreviousItem() override { stepSymbol(-1); }
    void commitInput() override;
    void search(const QString& text) override;
    void didSelectIntellisenseObject(IntellisensePanel& panel,
                                     const IntellisenseObjectPtr& suggestion) override;
    QString itemNotExistMessage() const override;
    void focusLost(KXTextEdit& sender) override;
    void rightButtonPressed() override;

    // InstrumentTypeSignTextFieldProtocol
    void instrumentTypeSignClicked() override;

protected:
    // What the lookup window reaches of the session, over this selector's services.
    InstrumentLookupServices lookupWindowServices() const;
    // Runs the lookup modally, answering through `answer` (the host when it
    // takes lookup answers itself); the key-window hook is set meanwhile.
    void runLookup(InstrumentLookupViewController& lookup, QObject* answer);
    std::shared_ptr<DataCache> cache() const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isUnfixedList() const;
    void scheduleDelayedNotification();
    void processEndOfScroll();
    void refreshAfterTransfer();
    void handleNewInstrument(const Notification& notification);
    void handleUpdatedInstrument(const Notification& notification);
    void layoutDelayMark();
    void reportImmediately(const std::shared_ptr<const SymbolInfo>& symbol);
    void closeOwnPopover();
    // The host's account (accountIDClosure) in the cache; null: the pop-up takes the toolbar's.
    std::shared_ptr<const Account> symbolInfoAccount() const;
    // The panel host's registry name + "_selectSymbolField" / "_selectSymbolBtn".
    void updateAccessibilityIdentifiers();

    InstrumentSelectorServices services_;
    WeakDelegate<SelectInstrumentViewDelegate> delegate_;
    std::optional<SymbolID> selectedSymbolID_;
    std::shared_ptr<const SymbolInfo> selectedSymbol_;
    std::vector<std::shared_ptr<const SymbolInfo>> allAvailableObjects_;
    int currentIndex_ = 0;
    QTimer* timer_ = nullptr;
    bool enterPressedWaitForUnfixedInstruments_ = false;
    bool allowChangeSymbol_ = false;
    QLabel* delayQuote_ = nullptr;
    InstrumentTypeSignTextField* typePlate_ = nullptr;
    std::vector<ObserverRegistration> observers_;

    // The search's state.
    std::unordered_map<SymbolID, std::shared_ptr<const SymbolInfo>> symbolMap_;
    std::optional<InstrumentListRequestParams> instrumentListRequestParams_;
    std::optional<InstrumentListRequestParams> lastProcessedInstrumentListRequestParams_;
    bool requestInProcess_ = false;
    // Counts the list requests sent; an answer to one given up is dropped.
    std::uint64_t listRequestNumber_ = 0;
    QTimer* listRequestGiveUp_ = nullptr;
    std::vector<std::shared_ptr<const SymbolInfo>> mainSymbolsAndLastDemo_;
    std::vector<IntellisenseObjectPtr> baseObjects_;
    InstrumentSuggestions suggestions_;
};

} // namespace quantelo
