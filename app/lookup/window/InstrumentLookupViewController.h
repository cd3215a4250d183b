#pragma once

// The request parameters' headers reach <concepts>, which moc cannot parse.
#ifndef Q_MOC_RUN
#include "cache/InstrumentListRequestParams.h"
#endif
#include "controls/inputs/CheckedPopUpButton.h"
#include "lookup/tree/FilteredMainObject.h"
#include "lookup/tree/LookupInstrumentType.h"
#include "platform/NotificationCenter.h"
#include "properties/model/SessionLookups.h"
#include "tables/small/KXOutlineDelegate.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QTimer;
class QToolButton;

namespace quantelo {

class DataCache;
class FilterView;
class FilteredOptionSeries;
class Instrument;
class InstrumentAttributedTextCellView;
class KXOutlineView;
class QuoteDelaySource;
class InstrumentLookupViewController;

// The lookup's modes, compared by order (check-box behaviour from checkBoxes on).
enum class InstrumentLookupType : int { singleSelect = 0, multiSelect = 1, checkBoxes = 2 };

// The client of a lookup (held weakly); told before the window closes.
class InstrumentLookupViewControllerDelegate {
public:
    virtual ~InstrumentLookupViewControllerDelegate() = default;
    virtual void didSelectSymbols(InstrumentLookupViewController& lookup,
                                  const std::unordered_set<SymbolID>& symbols, bool allSelected) = 0;
    virtual void didSelectSymbol(InstrumentLookupViewController& lookup, const SymbolID& symbol) = 0;
};

// What the lookup reaches of the session, handed in by its client.
struct InstrumentLookupServices {
    std::shared_ptr<DataCache> dataCache;
    // Asks the server for an instrument the cache does not hold yet.
    std::function<void(std::int32_t instrumentID)> requestInstrument;
    // Opens the symbol info pop-up of the one selected symbol (the info button).
    std::function<void(const std::shared_ptr<const SymbolInfo>&, QWidget* window)> showSymbolInfo;
    // How late a symbol's quotes are (0: real time); none: every symbol real time.
    std::function<std::int64_t(const SymbolID&)> quoteDelay;
    // The user's setting: spot instruments are filed under the futures title.
    bool futuresInsteadOfSpot = false;
    // The server's instrument lists (unfixed lists) and an option series'
    // strikes; completions may run on any thread. None: nothing is asked.
    std::function<void(const InstrumentListRequestParams&, SessionLookups::SymbolRequests::ListCompletion)>
        requestInstrumentList;
    std::function<void(std::int64_t contractID, const std::shared_ptr<const Instrument>&,
                       SessionLookups::SymbolRequests::SeriesCompletion)>
        loadOptionSeries;
    // The series format, strike format and option separator the requests carry; none: the defaults.
    std::function<InstrumentSearchSettings()> searchSettings;
    // The instrument groups the user's accounts may see (-1: every group); none: every group.
    std::function<std::set<std::int64_t>()> visibleInstrumentGroups;
    // Carries "END_OF_RECONNECT"; none: a request in flight is only freed by its reply.
    std::shared_ptr<NotificationCenter> notifications;

    // Everything the session's look-ups offer but the info pop-up (which
    // needs the host's account).
    static InstrumentLookupServices over(const SessionLookups& lookups);
};

// The instrument lookup window's content: the session's instruments in one
// tree by exchange, type, group and instrument, narrowed by an exchange
// picker, a type picker (each hidden under two entries) and a text filter
// (500 ms after typing), and handed back to the delegate as one symbol,
// several, or the checked ones. Shown in a ModalWindowController; Add /
// Select, a double click and Escape close the window. The tree is filled from
// the data cache, or merged with the server's lists; it is shown in a
// KXOutlineView whose delegate the lookup is, one cell kind per level.
// Main thread only.
class InstrumentLookupViewController : public QWidget,
                                       public CheckedPopUpButtonDelegate,
                                       public KXOutlineDelegate {
    Q_OBJECT
public:
    InstrumentLookupViewController(
        InstrumentLookupServices services, InstrumentLookupType type = InstrumentLookupType::multiSelect,
        std::vector<std::shared_ptr<const SymbolInfo>> selectedSymbols = {},
        std::optional<SymbolIDSet> initCheckedSymbols = std::nullopt,
        std::optional<std::set<std::int32_t>> initRouteIDs = std::nullopt,
        std::optional<std::set<std::int64_t>> initInstrumentGroupIDs = std::nullopt,
        QWidget* parent = nullptr);
    ~InstrumentLookupViewController() override;

    // `delegate` must implement InstrumentLookupViewControllerDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate);

    // Where a single pick goes when the lookup has no delegate (the first
    // detached order entry's instrument row); installed by the shell, none
    // until then.
    static std::function<void(const std::shared_ptr<const SymbolInfo>&)>& delegatelessPick();

    // Runs the lookup in its modal window until it closes.
    int runModal();
    // "<title>_windowID" of the window the view is shown in ("_windowID" without a title).
    QString windowAccessibilityID() const;

    using Symbols = std::vector<std::shared_ptr<const SymbolInfo>>;

    void rebuildTree();
    // The filter inputs of a rebuild as request parameters (types and
    // exchanges empty when the picker selects all of them).
    InstrumentListRequestParams makeRequestParams() const;
    // Adds to the root the symbols that pass the filters: the extra symbols
    // (a server reply) first, then the cache's; a symbol already there is
    // not added again.
    void fillTree(const Symbols& cacheSymbols, const Symbols& extraSymbols,
                  const InstrumentListRequestParams& params);
    // Unfixed lists: sends the request, or, while one is in flight, keeps it
    // as the one to send next.
    void requestInstrumentList(const InstrumentListRequestParams& params);
    // Merges a list reply into the current tree and opens it.
    void applyInstrumentList(const Symbols& symbols, const InstrumentListRequestParams& params);
    // Asks for the strikes of a series that holds only its placeholder.
    void requestSeriesStrikes(FilteredOptionSeries& series);
    // Merges an option series' strikes under the latest request's filters;
    // the open rows stay open. Dropped before any request was made.
    void applySeriesStrikes(const Symbols& symbols);
    // After a reconnection the next request is sent at once.
    void endOfReconnect();
    // A text change of `textField` (the filter's search field, or another):
    // the tree is rebuilt 500 ms after the last change of the search field.
    void scheduleTextFilter(QObject* textField);
    void textFilterTimerFired();
    QTimer* textFilterTimer() const { return controlTextInputTimer_; }
    bool requestInProcess() const { return requestInProcess_; }
    const std::optional<InstrumentListRequestParams>& lastRequestedParams() const {
        return lastRequestedParams_;
    }
    bool isLoading() const { return isLoading_; }
    // The text over an empty tree: loading, or no instruments.
    QLabel* emptyContentLabel() const { return emptyContentLabel_; }
    void updateCheckState();
    void updateAddButton();
    bool isAllSelected() const;
    void selectAll(bool checked);
    void addSymbolAction();
    void expandFirstLevel();
    void expandSecondLevel();
    void collapseAll();
    // Opens the row (none: the top) and every row beneath that may open; a
    // series whose strikes are not loaded yet stays closed.
    void expandRecursively(const QModelIndex& index);
    // The down arrow in the filter: row 0 of the tree is selected.
    void filterDownArrowPressed();
    // Opens the path to the symbol's node and selects its row (scrolled into
    // view); nothing for a symbol the tree does not hold.
    void revealSymbol(const SymbolInfo& symbol);
    // The theme's colours: window and view backgrounds, the tree's
    // background and border, the Add button's text; the pickers re-read theirs.
    void applyColors();

    // The rows' selection: the symbols of the selected rows, each known
    // symbol's identity once. Exactly one: the info button opens, and a symbol
    // known only among the demo symbols is asked of the server.
    void updateSelectedInstruments();
    // Fills a cell made by outlineViewForItem for its node.
    void configure(QWidget* view, OutlineItem item);
    // The check box, the three texts' widths and the accessibility of a row.
    void layoutInstrumentCell(InstrumentAttributedTextCellView& cell, FilteredObject& node);
    // The widths of a row's name, exchange and description for the drawn
    // widths of its name and exchange; none leaves the width as it was.
    struct InstrumentCellWidths {
        std::optional<double> name;
        std::optional<double> exchange;
        double description = 0;
    };
    static InstrumentCellWidths instrumentCellWidths(double nameWidth, double exchangeWidth);
    // The cell kind of an item: "instrumentBoldTextField" (exchanges),
    // "InstrumentTypeCell", "attributed_text_cell" (groups down to strikes) or
    // "textIdentifier".
    static const char* cellIdentifier(OutlineItem item);

    static constexpr double rowHeightCustom = 20.0;
    static constexpr double rowHeightWide = 40.0;
    static constexpr double maxNameWidth = 200.0;
    static constexpr double maxExchangeWidth = 150.0;

    InstrumentLookupType type;
    FilteredMainObject& mainFilteredObject() { return *mainFilteredObject_; }
    const DefaultInstrumentIDSet& selectedInstrumentIDs() const { return selectedInstrumentIDs_; }
    const std::optional<SymbolID>& selectedSymbolID() const { return selectedSymbolID_; }
    bool isUnfixedList = false;

    CheckedPopUpButton* exchangePicker = nullptr;
    CheckedPopUpButton* instrumentTypePicker = nullptr;
    FilterView* filterView = nullptr;
    QToolButton* expandExchanges = nullptr;
    QToolButton* expanTypes = nullptr;
    QToolButton* collapseAllButton = nullptr;
    QToolButton* infoButton = nullptr;
    KXOutlineView* outlineView = nullptr;
    QWidget* instrumentInfoContainer = nullptr;
    QCheckBox* selectAllCheckBtn = nullptr;
    QPushButton* addSymbolBtn = nullptr;

    // CheckedPopUpButtonDelegate
    void selectionChanged(CheckedPopUpButton& popUp, const std::vector<std::string>& keys) override;

    // KXOutlineDelegate
    bool outlineShouldSelectItem(KXOutlineView& view, OutlineItem item) override;
    void outlineSelectionDidChange(KXOutlineView& view) override;
    int outlineNumberOfChildren(KXOutlineView& view, OutlineItem item) override;
    OutlineItem outlineChild(KXOutlineView& view, int index, OutlineItem parent) override;
    bool outlineIsItemExpandable(KXOutlineView& view, OutlineItem item) override;
    QWidget* outlineViewForItem(KXOutlineView& view, ColumnItem* column, OutlineItem item) override;
    std::string_view outlineCellKind(KXOutlineView& view, ColumnItem* column, OutlineItem item) override;
    void outlineWillDisplayView(KXOutlineView& view, QWidget* cellView, ColumnItem* column,
                                OutlineItem item) override;
    bool outlineIsGroupItem(KXOutlineView& view, OutlineItem item) override;
    void outlineDoubleClicked(KXOutlineView& view, OutlineItem item) override;
    double outlineHeightOfRow(KXOutlineView& view, OutlineItem item) override;
    void outlineItemDidExpand(KXOutlineView& view, OutlineItem item) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildView();
    // fillTree over the data cache's symbols, read in place.
    void fillTreeFromCache(const Symbols& extraSymbols, const InstrumentListRequestParams& params);
    // fillTree over the symbols `cacheSymbols` hands its visitor, in order.
    // The visitor's flag is on for a symbol its source holds under the
    // symbol's own id, each id once (a keyed cache), so two such symbols
    // never share an id.
    void
    fillTreeFrom(const std::function<void(const std::function<void(const SymbolPtr&, bool)>&)>& cacheSymbols,
                 const Symbols& extraSymbols, const InstrumentListRequestParams& params);
    void reloadOutline();
    // Reloads and opens again the rows that were open.
    void reloadKeepingOpenRows();
    void setLoading(bool loading);
    void updateEmptyContent();
    void openAfterFill(const std::string& searchText);
    void handleListReply(const Symbols& symbols, const InstrumentListRequestParams& params);
    // A row's check box changed its node: the counts are taken again from the
    // root and the cells on screen show their nodes' states, in place.
    void checkBoxDidChange();
    // Fills the cells on screen again from their nodes, in place.
    void refillCellsOnScreen();
    // The colours of the rows' check boxes: the window's, so that a box keeps
    // its frame on the tree's ground.
    QPalette checkBoxPalette() const;
    // Every open row's item, parents before their children.
    std::vector<OutlineItem> openItems() const;
    void closeWindow();
    void revealSelectedSymbols();
    std::unordered_set<SymbolID> resultSymbols() const;

    InstrumentLookupServices services_;
    // The tree's delays over services_.quoteDelay (none without it).
    std::unique_ptr<QuoteDelaySource> delays_;
    std::unique_ptr<FilteredMainObject> mainFilteredObject_;
    std::vector<std::shared_ptr<const SymbolInfo>> selectedSymbols_;
    std::optional<SymbolIDSet> initCheckedSymbols_;
    std::optional<std::set<std::int32_t>> initRouteIDs_;
    std::optional<std::set<std::int64_t>> initInstrumentGroupIDs_;
    std::vector<const LookupInstrumentType*> availableInstrumentTypeObjects_;
    DefaultInstrumentIDSet selectedInstrumentIDs_;
    std::string searchText_;
    // The search text as the rows highlight it.
    QString shownSearchText_;
    // The delayed-quotes marks of the dark and the light theme, read once.
    std::pair<QImage, QImage> delayMarks_;
    // What the two-line rows show of their nodes, worked out once per node
    // while the tree, the search text, the theme and the language stay.
    struct RowContents;
    std::unique_ptr<RowContents> rowContents_;
    void forgetRowContents();
    std::optional<SymbolID> selectedSymbolID_;
    // Carries the cells' check box events to this lookup only.
    std::shared_ptr<NotificationCenter> cellEvents_ = std::make_shared<NotificationCenter>();
    ObserverRegistration checkBoxObserver_;
    QTimer* controlTextInputTimer_ = nullptr;
    QObject* textField_ = nullptr;
    bool reloading_ = false;
    // Unfixed lists: one request in flight; the latest parameters win.
    bool requestInProcess_ = false;
    std::optional<InstrumentListRequestParams> lastRequestedParams_;
    bool isLoading_ = false;
    QLabel* emptyContentLabel_ = nullptr;
    ObserverRegistration reconnectObserver_;
    QPointer<QObject> delegateObject_;
    InstrumentLookupViewControllerDelegate* delegate_ = nullptr;
};

} // namespace quantelo
