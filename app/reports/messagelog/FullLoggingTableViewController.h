#pragma once

// The protocol message log: while the user has logging on, every protocol
// message the session sends or receives, newest first, in seven text columns
// (FullLoggingTableAdapter). The panel is the session's one logging listener
// from when its view loads; each message hops to the main thread, passes the
// filter read at the last start or stop (type numbers, instrument, route,
// account: the message's own fields only), is counted per type while "Use
// statistic" is on, and becomes a row; the rows reach the table together
// every 500 ms, at most kMaximumRows kept. A double click opens the message
// as a tree, "View statistic" the figures as a pie chart, and rows whose
// chosen column ("Color by") holds the text ("Value") take the text colour.
// The texts are the records' masked ones: secrets never show.
//
// On destruction, and only while it is still the session's listener, the
// panel stops the logging of a session that is empty, ready or reconnecting,
// or else leaves the logging on, detaches itself and hands its rows (newest
// first) to the session's cache. Main thread only, except didLogMessage.

#include "codec/wire/MessageIDFwd.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "reports/messagelog/FullLoggingPopoverViewController.h"
#include "reports/messagelog/MessageStatisticData.h"
#include "tables/engine/model/RowItem.h"
#include "tables/panel/TableViewController.h"
#include "theme/KXColor.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTimer;

namespace quantelo {

class AlternativeButton;
class FullLoggingTableAdapter;
class KXAddButton;
class KXAlternativeToggleButton;
class KXMessageWrapper;
class KXPopUpButton;
class KXTextEdit;
class MessageStatisticViewController;
class PanelRegistry;
class SelectMessageTypeView;
class TransientPopover;

class FullLoggingTableViewController : public TableViewController,
                                       public SelectInstrumentViewDelegate,
                                       public SelectAccountViewDelegate,
                                       public FullLoggingPopoverDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(FullLoggingTableViewController)

    static constexpr const char* kRegistryName = "FullLoggingTableViewController";
    static constexpr std::size_t kMaximumRows = 100000;
    static constexpr int kFlushIntervalMs = 500;

    // The filter in force: each part present narrows what is recorded.
    struct Filter {
        std::optional<std::vector<std::int16_t>> messageTypes;
        std::optional<std::int64_t> tradableId;
        std::optional<std::int64_t> routeId;
        std::optional<std::int64_t> accountId;
    };

    explicit FullLoggingTableViewController(const PanelContext& context);
    ~FullLoggingTableViewController() override;

    // Fills the registry's "FullLoggingTableViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    // ---- Controls
    KXAlternativeToggleButton* btnLoggingToggle = nullptr;
    AlternativeButton* btnClearLogs = nullptr;
    KXAddButton* btnAddMessageType = nullptr;
    AlternativeButton* btnShowStatistic = nullptr;
    SelectMessageTypeView* viewMessageType = nullptr;
    SelectAccountView* viewSelectAccount = nullptr;
    SelectInstrumentView* viewSelectInstrument = nullptr;
    KXTextEdit* tfMessageTypes = nullptr;
    KXTextEdit* tfSelectedInstrument = nullptr;
    KXTextEdit* tfSelectedAccount = nullptr;
    KXTextEdit* tfSelectedRoute = nullptr;
    QLabel* lblMessageFilterDecription = nullptr;
    QCheckBox* cbxShowUncommpressed = nullptr;
    QCheckBox* cbxUseStatistic = nullptr;
    KXPopUpButton* puSelectRoute = nullptr;

    // ---- State
    // Set while a popover was presented and not yet dismissed by the panel
    // (a popover closed by a click elsewhere leaves it set, gone).
    std::optional<QPointer<TransientPopover>> presentedAsPopover;
    MessageStatistics statisticDictionary;
    static constexpr std::array<const char*, 7> columnTitles = {
        "Time", "Message name", "Fields", "Server", "Session", "Direction", "Message with fields names",
    };
    Filter filter;
    KXColor coloredRowBackgroundColor;
    KXColor coloredRowTextColor;
    int selectedColumnIndex = 0;
    std::string valueForColoredRow;

    std::shared_ptr<FullLoggingTableAdapter> adapter() const { return adapter_; }
    std::size_t pendingRowCount() const { return tempRowItems_.size(); }
    QTimer* updateTimer() const { return updateTimer_; }
    // The statistics window last opened (while it is open).
    MessageStatisticViewController* statisticWindow() const;

    // ---- Actions
    void toggleLogging();
    void clearLogs();
    void addMessageTypeToFilter();
    void didSelectedRoute();
    void useStatisticClicked();
    void showStatistic();
    void presentPopover();
    void windowStartResize();
    void readFilters();
    void setFilterControlsEnabled(bool enabled);
    // An id field's editing ended.
    void controlTextDidEndEditing(KXTextEdit* field);

    // ---- The message road
    // The session's call, on any thread: hops to the main thread.
    void didLogMessage(std::shared_ptr<KXMessageWrapper> record);
    // On the main thread: filter, count, row.
    void acceptMessage(std::shared_ptr<const KXMessageWrapper> record);
    // The pending rows into the table, newest first, the oldest over the
    // bound dropped (the timer's tick).
    void flushPendingRows();
    // The records of the table's rows, in table order (newest first).
    std::vector<std::shared_ptr<KXMessageWrapper>> wrappersOfRows() const;

    // ---- Rules
    // An optional sign and digits only, within 64 bits; none otherwise.
    static std::optional<std::int64_t> parseInteger(const QString& text);
    // The text's ", "-separated parts that are 16-bit numbers, in order; none
    // when no part is one.
    static std::optional<std::vector<std::int16_t>> parseMessageTypes(const QString& text);
    static bool messagePassesFilter(const KXMessageWrapper& record, const Filter& filter);
    // The field's leading number (0 when it starts with none).
    static std::int64_t leadingInteger(const QString& text);
    // The window title of a record's detail: name "(" number ")".
    static QString detailTitle(const KXMessageWrapper& record);
    // The encoded size of the record's message (0 when it cannot be encoded).
    static std::int64_t encodedSize(const KXMessageWrapper& record);

    // ---- SelectInstrumentViewDelegate, SelectAccountViewDelegate
    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override;
    void accountSelected(const std::shared_ptr<const Account>& account, bool flag) override;
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& accountIDs) override;

    // ---- FullLoggingPopoverDelegate
    std::vector<QWidget*> popoverViews() override;
    void popoverWillClose(FullLoggingPopoverViewController& popover) override;

    // ---- TableViewController
    void quickTableRowClicked(QuickTable& table, RowItem& row) override;
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    DynPropertyList getProperties() override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Listener;

    void buildControls();
    void buildToolbar();
    void fillRoutes();
    void selectRouteForId(std::int64_t id);
    void clearInstrumentIfIdDiffers();
    void countMessage(const KXMessageWrapper& record);
    bool isListening() const;

    std::shared_ptr<FullLoggingTableAdapter> adapter_;
    std::shared_ptr<Listener> listener_;
    std::vector<RowItemPtr> tempRowItems_;
    QTimer* updateTimer_ = nullptr;
    QPointer<MessageStatisticViewController> statisticWindow_;
};

} // namespace quantelo
