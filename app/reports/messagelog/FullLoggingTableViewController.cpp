/*
 * Shows the session's protocol messages as a live table and lets the user filter, count, clear and
 * inspect them. A record reaches the Listener, moves to the main thread, and acceptMessage tests
 * it against filter, counts it if asked and queues a row in tempRowItems_; a timer moves the
 * queued rows into the adapter in batches. The filter is a snapshot of the text fields taken by
 * toggleLogging, while the pickers just write ids into those fields. Toolbar views that do not fit
 * are lent to a popover, and the destructor decides what becomes of the session's log.
 */
#include "reports/messagelog/FullLoggingTableViewController.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/KXAddButton.h"
#include "controls/buttons/KXAlternativeToggleButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/views/TransientPopover.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "reports/messagelog/FullLoggingRowItem.h"
#include "reports/messagelog/FullLoggingTableAdapter.h"
#include "reports/messagelog/MessageDetailViewController.h"
#include "reports/messagelog/MessageStatisticViewController.h"
#include "reports/messagelog/SelectMessageTypeView.h"
#include "session/connection/SessionLoggingDelegate.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/Colors.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

QString fullLoggingText(std::string_view key) { return QString::fromStdString(localized(key)); }

// A group of the toolbar: its views side by side, centred, at a fixed size.
QWidget* fullLoggingGroup(QWidget* parent, const char* name, std::initializer_list<QWidget*> views,
                          QSize size) {
    auto* group = new QWidget(parent);
    group->setObjectName(QString::fromLatin1(name));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    for (QWidget* view : views) {
        view->setParent(group);
        row->addWidget(view, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    group->setFixedSize(size);
    return group;
}

} // namespace

// The session's listener: hands each record to the main thread, where the
// panel (cleared on its destruction) takes it.
class FullLoggingTableViewController::Listener final : public SessionLoggingDelegate,
                                                       public std::enable_shared_from_this<Listener> {
public:
    explicit Listener(FullLoggingTableViewController* panel) : panel_(panel) {}

    void didLogMessage(std::shared_ptr<KXMessageWrapper> record) override {
        // The block holds the listener weakly, so a queued record does not keep it alive, and owns
        // the record until the main thread takes it. panel_ is tested inside the block, on the
        // thread that also clears it, which is why no lock is needed. weak_from_this works only
        // for a listener owned by a shared_ptr; without one the pointer would be empty and the
        // record dropped.
        MainQueue::async([weak = weak_from_this(), record = std::move(record)]() mutable {
            const std::shared_ptr<Listener> self = weak.lock();
            if (self && self->panel_ != nullptr) {
                self->panel_->acceptMessage(std::move(record));
            }
        });
    }

    // Main thread only: read and cleared there.
    FullLoggingTableViewController* panel_;
};

// Creates the adapter and the controls only; sizes, signals, the timer and the session's listener
// wait for viewDidLoad. The adapter is set up before the table receives it.
FullLoggingTableViewController::FullLoggingTableViewController(const PanelContext& context)
    : TableViewController(context), coloredRowBackgroundColor(QColor(0xFF, 0xA5, 0x00)),
      coloredRowTextColor(Colors::shared().color(ColorEntry::hyperlinkTextColor)),
      listener_(std::make_shared<Listener>(this)) {
    adapter_ = std::make_shared<FullLoggingTableAdapter>();
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
    buildControls();
}

FullLoggingTableViewController::~FullLoggingTableViewController() {
    if (updateTimer_ != nullptr) {
        updateTimer_->stop();
    }
    // The session can still share the listener and blocks can already be queued; with no panel
    // they drop their records.
    listener_->panel_ = nullptr;
    if (presentedAsPopover && *presentedAsPopover) {
        if (auto* content =
                qobject_cast<FullLoggingPopoverViewController*>((*presentedAsPopover)->content())) {
            // Closing makes the content give its views back through its delegate, which would call
            // into a panel already being destroyed.
            content->delegate = nullptr;
        }
        (*presentedAsPopover)->close();
    }
    // Only the session's listener acts: an older panel closing leaves a
    // newer one's logging alone.
    if (!isListening()) {
        return;
    }
    const PanelContext::MessageLog& log = panelContext().messageLog;
    // The status picks the ending. In the three listed ones logging is simply switched off; in
    // another one the listener is taken out first, and then the records of the table's rows are
    // handed over.
    switch (panelContext().sessionStatus()) {
    case SessionStatus::empty:
    case SessionStatus::ready:
    case SessionStatus::reconnecting:
        if (log.setEnabled) {
            log.setEnabled(false);
        }
        break;
    default:
        if (log.setListener) {
            log.setListener({});
        }
        if (log.handOver) {
            log.handOver(wrappersOfRows());
        }
        break;
    }
}

// Both roads build the same class. isNewController is set here just for a panel made anew, while a
// saved one gets its state from decodedPanel.
bool FullLoggingTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<FullLoggingTableViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<FullLoggingTableViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

MessageStatisticViewController* FullLoggingTableViewController::statisticWindow() const {
    return statisticWindow_.data();
}

// Compares by the identity of this panel's own listener. A context without isListener counts as
// not listening, and the destructor then leaves the session's log untouched.
bool FullLoggingTableViewController::isListening() const {
    const PanelContext::MessageLog& log = panelContext().messageLog;
    return log.isListener && log.isListener(listener_.get());
}

// ---- Set-up

void FullLoggingTableViewController::buildControls() {
    // The panel is the first parent of each control; buildToolbar later moves them into the
    // toolbar, directly or inside a group. They have to exist before viewDidLoad, which uses them
    // without null checks.
    btnLoggingToggle = new KXAlternativeToggleButton(this);
    btnLoggingToggle->setObjectName(QStringLiteral("FullLoggingToggleButton"));
    btnLoggingToggle->setText(QStringLiteral("Start logging"));
    btnClearLogs = new AlternativeButton(QStringLiteral("Clear logs"), this);
    btnClearLogs->setObjectName(QStringLiteral("FullLoggingClearButton"));
    btnAddMessageType = new KXAddButton(this);
    btnAddMessageType->setObjectName(QStringLiteral("FullLoggingAddTypeButton"));
    btnShowStatistic = new AlternativeButton(QStringLiteral("View statistic"), this);
    btnShowStatistic->setObjectName(QStringLiteral("FullLoggingStatisticButton"));
    viewMessageType = new SelectMessageTypeView(this);
    viewSelectAccount = new SelectAccountView(panelContext().lookups, this);
    viewSelectAccount->setObjectName(QStringLiteral("FullLoggingAccountPicker"));
    viewSelectInstrument = new SelectInstrumentView(panelContext().lookups, this);
    viewSelectInstrument->setObjectName(QStringLiteral("FullLoggingInstrumentPicker"));
    const auto field = [this](const char* name) {
        auto* edit = new KXTextEdit(KXColoringStyle::kxColoring, this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    tfMessageTypes = field("FullLoggingMessageTypes");
    tfSelectedInstrument = field("FullLoggingInstrumentId");
    tfSelectedAccount = field("FullLoggingAccountId");
    tfSelectedRoute = field("FullLoggingRouteId");
    lblMessageFilterDecription = new QLabel(QStringLiteral("Filter by ID:"), this);
    cbxShowUncommpressed = new QCheckBox(QStringLiteral("Show uncompressed messages"), this);
    cbxUseStatistic = new QCheckBox(QStringLiteral("Use statistic"), this);
    cbxUseStatistic->setObjectName(QStringLiteral("FullLoggingUseStatistic"));
    puSelectRoute = new KXPopUpButton(this);
    puSelectRoute->setObjectName(QStringLiteral("FullLoggingRoutePopUp"));
}

void FullLoggingTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    availableShowTotalDynProperty = false;

    updateTimer_ = new QTimer(this);
    // Batches the rows: however many records arrive between two ticks, the table reloads once. The
    // timer also runs while logging is off, when a tick finds nothing queued and returns.
    updateTimer_->setInterval(kFlushIntervalMs);
    connect(updateTimer_, &QTimer::timeout, this, [this] { flushPendingRows(); });
    updateTimer_->start();

    setName(QStringLiteral("Logging panel"));
    updateTitle();
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask();
        linkControl()->allowAccountLink = false;
    }
    // A layout already present means the label is there or the view has other content, so a second
    // one is not added.
    if (QWidget* empty = quickTable()->emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        auto* label = new QLabel(fullLoggingText("No data"), empty);
        label->setObjectName(QStringLiteral("FullLoggingEmptyLabel"));
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    toolBar()->hiddenAble = true;
    if (showTotalsItem != nullptr) {
        showTotalsItem->setVisible(false);
    }
    quickTable()->setShowTotal(false);

    // Pickers and fields start empty.
    viewSelectAccount->showAccount(std::nullopt, true);
    viewSelectInstrument->selectSymbol(std::nullopt);
    viewSelectAccount->needRefreshAfterReconnect = false;
    viewSelectInstrument->needRefreshAfterReconnect = false;
    for (QWidget* picker : {static_cast<QWidget*>(viewMessageType), static_cast<QWidget*>(viewSelectAccount),
                            static_cast<QWidget*>(viewSelectInstrument)}) {
        picker->setFixedWidth(150);
        picker->setFixedHeight(20);
    }
    // The toolbar's small face, so that the placeholder fits the 20-point field.
    QFont small = viewMessageType->textEdit->font();
    small.setPointSizeF(11.0);
    viewMessageType->textEdit->setFont(small);
    for (KXTextEdit* edit : {tfMessageTypes, tfSelectedInstrument, tfSelectedAccount, tfSelectedRoute}) {
        edit->clear();
        edit->setFixedHeight(20);
        edit->setMinimumWidth(edit == tfMessageTypes ? 200 : 100);
    }
    tfMessageTypes->setFixedWidth(200);
    for (KXTextEdit* edit : {tfSelectedInstrument, tfSelectedAccount, tfSelectedRoute}) {
        edit->setFixedWidth(100);
        // editingFinished comes from Return or loss of focus and not from setText, so a picker
        // that writes its id into a field does not by itself start controlTextDidEndEditing.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { controlTextDidEndEditing(edit); });
    }
    lblMessageFilterDecription->setText(QStringLiteral("Filter by ID:"));
    lblMessageFilterDecription->setFixedWidth(lblMessageFilterDecription->sizeHint().width());

    btnLoggingToggle->setText(btnLoggingToggle->onState() ? QStringLiteral("Stop logging")
                                                          : QStringLiteral("Start logging"));
    btnLoggingToggle->sizeToFit();
    connect(btnLoggingToggle, &QAbstractButton::clicked, this, [this] { toggleLogging(); });
    btnClearLogs->sizeToFit();
    btnClearLogs->setFixedSize(btnClearLogs->width(), 19);
    connect(btnClearLogs, &QAbstractButton::clicked, this, [this] { clearLogs(); });
    connect(btnAddMessageType, &QAbstractButton::clicked, this, [this] { addMessageTypeToFilter(); });
    btnShowStatistic->sizeToFit();
    connect(btnShowStatistic, &QAbstractButton::clicked, this, [this] { showStatistic(); });
    // clicked arrives after the box has changed, so useStatisticClicked reads the new state. A
    // setChecked from code does not emit it.
    connect(cbxUseStatistic, &QCheckBox::clicked, this, [this] { useStatisticClicked(); });
    cbxShowUncommpressed->adjustSize();
    cbxUseStatistic->adjustSize();

    puSelectRoute->setFixedSize(150, 20);
    fillRoutes();
    // activated reports a choice by the user and not setCurrentIndex. That matters for
    // selectRouteForId: if its fallback to "None" came back here, didSelectedRoute would clear the
    // id that had just been typed.
    connect(puSelectRoute, &QComboBox::activated, this, [this] { didSelectedRoute(); });

    buildToolbar();

    addGroupByItem("Message name");
    for (std::size_t i = 2; i < columnTitles.size(); ++i) {
        addGroupByItem(columnTitles[i]);
    }

    // The session's one listener from now on, logging on or not.
    const PanelContext::MessageLog& log = panelContext().messageLog;
    if (log.setListener) {
        log.setListener(listener_);
    }
    // Set after the pickers were emptied above, so that first emptying has no delegate to call.
    viewSelectInstrument->setDelegate(this);
    viewSelectAccount->setDelegate(this);
    btnShowStatistic->setEnabled(cbxUseStatistic->isChecked());

    // The settings item in the header menu too, once.
    if (QMenu* header = quickTable()->headerMenu(); header != nullptr && settingsMenuItem() != nullptr) {
        const QList<QAction*> held = header->actions();
        QAction* settings = settingsMenuItem();
        // Compared by text, because what the header menu receives is a copy and not the settings
        // item itself. The copy has no action of its own and triggers the original.
        const bool present = std::any_of(held.begin(), held.end(), [settings](const QAction* item) {
            return item->text() == settings->text();
        });
        if (!present) {
            auto* copy = new QAction(settings->text(), header);
            connect(copy, &QAction::triggered, settings, &QAction::trigger);
            header->addAction(copy);
        }
    }
    if (accessControl() != nullptr) {
        accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
    }
}

// "None" is always at index 0, where selectRouteForId falls back to. The other entries are the
// keys of routeByNameDictionary, and didSelectedRoute uses the shown text to look the route up
// again, so the names must go in unchanged. Without a cache the list is just "None".
void FullLoggingTableViewController::fillRoutes() {
    puSelectRoute->clear();
    puSelectRoute->addItem(QStringLiteral("None"));
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        for (const auto& [name, route] : cache->routeByNameDictionary.get()) {
            puSelectRoute->addItem(QString::fromStdString(name));
        }
    }
}

void FullLoggingTableViewController::buildToolbar() {
    ToolBarView* bar = toolBar();
    QToolButton* menu = bar->menuButton();
    // The overflow goes to the panel's popover, not to the toolbar's menu.
    menu->setMenu(nullptr);
    menu->setPopupMode(QToolButton::DelayedPopup);
    connect(menu, &QToolButton::clicked, this, [this] { presentPopover(); });
    bar->considerViews = true;
    const auto add = [bar](QWidget* view) {
        view->setParent(bar);
        bar->allViews.push_back(view);
    };
    add(btnLoggingToggle);
    add(fullLoggingGroup(bar, "FullLoggingTypeGroup",
                         {viewMessageType, btnAddMessageType, lblMessageFilterDecription, tfMessageTypes},
                         QSize(380, 21)));
    add(btnClearLogs);
    add(fullLoggingGroup(bar, "FullLoggingInstrumentGroup", {viewSelectInstrument, tfSelectedInstrument},
                         QSize(250, 21)));
    add(fullLoggingGroup(bar, "FullLoggingRouteGroup", {puSelectRoute, tfSelectedRoute}, QSize(250, 21)));
    add(fullLoggingGroup(bar, "FullLoggingAccountGroup", {viewSelectAccount, tfSelectedAccount},
                         QSize(250, 21)));
    add(cbxShowUncommpressed);
    add(cbxUseStatistic);
    add(btnShowStatistic);
    // One layout at the end, after the last view has joined allViews.
    bar->layoutItems();
}

// ---- Logging on and off

void FullLoggingTableViewController::readFilters() {
    // A field that is empty or not a plain integer gives no condition, so "12a" as account lets
    // messages of every account pass. Since toggleLogging is what calls this, an id edited during
    // logging takes effect at the next click of the toggle.
    filter.tradableId = parseInteger(tfSelectedInstrument->text());
    filter.routeId = parseInteger(tfSelectedRoute->text());
    filter.accountId = parseInteger(tfSelectedAccount->text());
    filter.messageTypes = parseMessageTypes(tfMessageTypes->text());
}

// The filter is read before logging is switched on, so the first record to arrive is already
// judged by the new conditions. The context's functions can be empty and are tested before each
// call.
void FullLoggingTableViewController::toggleLogging() {
    readFilters();
    const bool on = btnLoggingToggle->onState();
    btnLoggingToggle->setText(on ? QStringLiteral("Stop logging") : QStringLiteral("Start logging"));
    const PanelContext::MessageLog& log = panelContext().messageLog;
    if (log.setEnabled) {
        log.setEnabled(on);
    }
    setFilterControlsEnabled(!on);
}

// Locks the message types and the statistic box while logging runs, so the user cannot switch
// counting on or off halfway through. The id fields and their pickers are not part of this set and
// stay usable.
void FullLoggingTableViewController::setFilterControlsEnabled(bool enabled) {
    btnAddMessageType->setEnabled(enabled);
    viewMessageType->setIsEnabled(enabled);
    tfMessageTypes->setEnabled(enabled);
    lblMessageFilterDecription->setEnabled(enabled);
    cbxUseStatistic->setEnabled(enabled);
}

void FullLoggingTableViewController::clearLogs() {
    // The work runs later from the main queue, by when the panel can be gone; the QPointer is null
    // then.
    MainQueue::async([self = QPointer<FullLoggingTableViewController>(this)] {
        if (!self) {
            return;
        }
        const PanelContext::MessageLog& log = self->panelContext().messageLog;
        // Read when the block runs, so a toggle made since the click counts. Logging pauses during
        // the clear and resumes only if it was on.
        const bool on = self->btnLoggingToggle->onState();
        if (on && log.setEnabled) {
            log.setEnabled(false);
        }
        // Rows accepted and not shown yet go too: else the next tick would
        // bring rows logged before the clear into the cleared table.
        self->tempRowItems_.clear();
        self->adapter_->arrayRowItems.clear();
        self->adapter_->applyFilter();
        self->quickTable()->reloadData(false, false, true);
        // The counts go with the rows, so the next statistic covers only what is accepted after
        // the clear.
        self->statisticDictionary.clear();
        if (on && log.setEnabled) {
            log.setEnabled(true);
        }
    });
}

// ---- Filters

std::optional<std::int64_t> FullLoggingTableViewController::parseInteger(const QString& text) {
    // Strict reading: the whole text has to be one number in the 64-bit range. "42" gives 42, "-3"
    // gives -3 and "+7" gives 7, while " 5", "12a", "+" and a number too large give none. The plus
    // is handled by hand because from_chars accepts a minus sign but not a plus.
    const std::string digits = text.toStdString();
    if (digits.empty()) {
        return std::nullopt;
    }
    const char* begin = digits.data();
    const char* end = digits.data() + digits.size();
    // An optional sign, then digits only.
    if (*begin == '+') {
        ++begin;
        // Without this test "+-5" would pass as -5, since from_chars reads the minus itself.
        if (begin == end || *begin == '-' || *begin == '+') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<std::int16_t>>
FullLoggingTableViewController::parseMessageTypes(const QString& text) {
    // The separator is a comma and one space, as addMessageTypeToFilter writes it. Parts that are
    // not integers or do not fit 16 bits are left out without notice: "5, 7, 40000" gives 5 and 7.
    // If nothing is left the result is none, which messagePassesFilter takes as no condition on
    // the type, not as a filter that refuses everything.
    std::vector<std::int16_t> types;
    for (const QString& part : text.split(QStringLiteral(", "))) {
        const std::optional<std::int64_t> number = parseInteger(part);
        if (number && *number >= std::numeric_limits<std::int16_t>::min() &&
            *number <= std::numeric_limits<std::int16_t>::max()) {
            types.push_back(static_cast<std::int16_t>(*number));
        }
    }
    if (types.empty()) {
        return std::nullopt;
    }
    return types;
}

// The conditions add up: each one that is set has to hold, and one that is not set is skipped. The
// type is read from the wrapper, so a record without a message can still pass a type condition,
// but it fails any condition on instrument, route or account. A message that lacks the wanted
// field fails in the same way.
bool FullLoggingTableViewController::messagePassesFilter(const KXMessageWrapper& record,
                                                         const Filter& filter) {
    if (filter.messageTypes) {
        const auto raw = static_cast<std::int64_t>(rawValue(record.messageID()));
        const auto& types = *filter.messageTypes;
        if (std::none_of(types.begin(), types.end(), [raw](std::int16_t type) { return type == raw; })) {
            return false;
        }
    }
    const Message* message = record.message().get();
    if (filter.tradableId) {
        const std::optional<std::int64_t> value =
            message != nullptr ? getInt64(*message, FieldID::tradableInstrumentId) : std::nullopt;
        if (!value || *value != *filter.tradableId) {
            return false;
        }
    }
    // The field is widened to 64 bits instead of the wanted id being cut to 32, so a typed
    // 4294967297 does not match id 1.
    const auto matches32 = [message](FieldID id, std::int64_t wanted) {
        const std::optional<std::int32_t> value = message != nullptr ? getInt32(*message, id) : std::nullopt;
        return value && static_cast<std::int64_t>(*value) == wanted;
    };
    if (filter.routeId && !matches32(FieldID::routeId, *filter.routeId)) {
        return false;
    }
    if (filter.accountId && !matches32(FieldID::accountId, *filter.accountId)) {
        return false;
    }
    return true;
}

// Lenient counterpart of parseInteger, used to bring the pickers in line with a typed id. It skips
// surrounding blanks, reads the digits at the start and ignores what follows: "12abc" gives 12.
// Empty text, text without leading digits and a number out of range give 0, so callers cannot tell
// these from a typed 0.
std::int64_t FullLoggingTableViewController::leadingInteger(const QString& text) {
    const std::string digits = text.trimmed().toStdString();
    std::int64_t value = 0;
    const char* begin = digits.data();
    if (!digits.empty() && digits.front() == '+') {
        ++begin;
    }
    const auto [stop, error] = std::from_chars(begin, digits.data() + digits.size(), value);
    return error == std::errc() ? value : 0;
}

void FullLoggingTableViewController::addMessageTypeToFilter() {
    const std::int64_t type = viewMessageType->messageTypeId;
    // -1 stands for no type to add, so the field is left as it is.
    if (type == -1) {
        return;
    }
    const QString number = QString::number(type);
    if (tfMessageTypes->text().isEmpty()) {
        tfMessageTypes->setText(number);
    } else if (!tfMessageTypes->text().contains(number)) {
        // The same separator that parseMessageTypes splits at; with another one the joined numbers
        // would form a single part that cannot be read.
        tfMessageTypes->setText(tfMessageTypes->text() + QStringLiteral(", ") + number);
    }
}

// Turns the shown name into an id for the filter field. "None" is normally not a key of the
// dictionary, so it ends at the last line and clears the field, which removes the route condition
// at the next toggle. A missing cache or an empty route entry ends there too.
void FullLoggingTableViewController::didSelectedRoute() {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::string name = puSelectRoute->currentText().toStdString();
    if (cache) {
        const auto routes = cache->routeByNameDictionary.get();
        if (const auto found = routes.find(name); found != routes.end() && found->second) {
            tfSelectedRoute->setText(QString::number(found->second->routeID));
            return;
        }
    }
    tfSelectedRoute->clear();
}

// Shows the route that belongs to a typed id. The range is checked before the cast, because
// 4294967297 cut to 32 bits would select route 1. An id that is unknown, or whose name is not in
// the list, shows "None", yet the typed id stays in its field and still filters.
void FullLoggingTableViewController::selectRouteForId(std::int64_t id) {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (cache && id >= std::numeric_limits<std::int32_t>::min() &&
        id <= std::numeric_limits<std::int32_t>::max()) {
        const auto routes = cache->routesDictionary.get();
        if (const auto found = routes.find(static_cast<std::int32_t>(id));
            found != routes.end() && found->second) {
            const int index = puSelectRoute->findText(QString::fromStdString(found->second->name));
            if (index >= 0) {
                puSelectRoute->setCurrentIndex(index);
                return;
            }
        }
    }
    puSelectRoute->setCurrentIndex(0);
}

// The typed id is not looked up; the picker is only emptied when it shows nothing or an instrument
// with another id. An empty field reads as 0 here.
void FullLoggingTableViewController::clearInstrumentIfIdDiffers() {
    const std::int64_t typed = leadingInteger(tfSelectedInstrument->text());
    const std::shared_ptr<const SymbolInfo>& shown = viewSelectInstrument->selectedSymbol();
    if (!shown || shown->symbolID().tradableID() != typed) {
        viewSelectInstrument->selectSymbol(std::nullopt);
    }
}

void FullLoggingTableViewController::controlTextDidEndEditing(KXTextEdit* field) {
    if (field == tfSelectedInstrument) {
        clearInstrumentIfIdDiffers();
    } else if (field == tfSelectedAccount) {
        // The picker takes a list, so the one typed id is wrapped in a vector; text without
        // leading digits asks for account 0.
        viewSelectAccount->showAccount(std::vector<std::int64_t>{leadingInteger(field->text())}, true);
    } else if (field == tfSelectedRoute) {
        selectRouteForId(leadingInteger(field->text()));
    }
}

void FullLoggingTableViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    // An emptied picker leaves the field alone. clearInstrumentIfIdDiffers empties it because of
    // the id typed in that field, and this id has to survive.
    if (symbol) {
        tfSelectedInstrument->setText(QString::number(symbol->symbolID().tradableID()));
    }
}

// Nothing to do for a single account: the id field is filled from accountsSelected.
void FullLoggingTableViewController::accountSelected(const std::shared_ptr<const Account>&, bool) {}

void FullLoggingTableViewController::accountsSelected(
    const std::optional<std::vector<std::int64_t>>& accountIDs) {
    // The filter compares with one account, so only the first id of a selection is used. An empty
    // selection keeps the id in the field.
    if (accountIDs && !accountIDs->empty()) {
        tfSelectedAccount->setText(QString::number(accountIDs->front()));
    }
}

// ---- Statistics

std::int64_t FullLoggingTableViewController::encodedSize(const KXMessageWrapper& record) {
    if (!record.message()) {
        return 0;
    }
    try {
        // As the wire carries it, every field written: 909 is above every wire id.
        // Groups are counted in the long layout of the version a session starts from.
        return static_cast<std::int64_t>(record.message()->encode(909, startingProtocolVersion()).size());
    } catch (const MessageCoderError&) {
        // A message that cannot be encoded adds no bytes, but countMessage still counts it.
        return 0;
    }
}

void FullLoggingTableViewController::countMessage(const KXMessageWrapper& record) {
    // Keyed by the name of the message id, so the first message of a name creates its entry and
    // later ones add to it.
    MessageStatisticData& figures = statisticDictionary[std::string(toString(record.messageID()))];
    figures.length += encodedSize(record);
    figures.count += 1;
}

void FullLoggingTableViewController::useStatisticClicked() {
    btnShowStatistic->setEnabled(cbxUseStatistic->isChecked());
    if (!cbxUseStatistic->isChecked()) {
        // Unticking throws the figures away, so ticking the box again starts a new count.
        statisticDictionary.clear();
    }
}

void FullLoggingTableViewController::showStatistic() {
    if (!statisticDictionary.empty()) {
        // A click can come within the second in which the button still reads "No data", so its
        // text is put right before the window opens.
        btnShowStatistic->setText(QStringLiteral("View statistic"));
        statisticWindow_ = MessageStatisticViewController::present(
            *this, statisticDictionary, QStringLiteral("MESSAGES STATISTIC CHART"));
        return;
    }
    btnShowStatistic->setText(QStringLiteral("No data"));
    // The button itself carries the notice for one second. The panel is the timer's context, so
    // the callback is dropped if the panel goes first.
    QTimer::singleShot(1000, this, [self = QPointer<FullLoggingTableViewController>(this)] {
        if (self) {
            self->btnShowStatistic->setText(QStringLiteral("View statistic"));
        }
    });
}

// ---- The message road

void FullLoggingTableViewController::didLogMessage(std::shared_ptr<KXMessageWrapper> record) {
    // Takes the same road as a record from the session, so it returns before the row exists and
    // the filter still applies.
    listener_->didLogMessage(std::move(record));
}

// The filter comes first, so the statistic covers the accepted messages only. It does not depend
// on the rows: a message whose row is later dropped over the bound stays counted. The record is
// moved into its row last, because the filter and the count still read it. Nothing is drawn here;
// the row waits in tempRowItems_ for the next tick.
void FullLoggingTableViewController::acceptMessage(std::shared_ptr<const KXMessageWrapper> record) {
    if (!record || !messagePassesFilter(*record, filter)) {
        return;
    }
    if (cbxUseStatistic->isChecked()) {
        countMessage(*record);
    }
    tempRowItems_.push_back(FullLoggingRowItem::make(std::move(record), adapter_->columnsDictionary));
}

// Moves the queued rows to the top of the table. With rows 3, 2, 1 shown and 4, 5 queued, the
// reversal gives 5, 4 and the table becomes 5, 4, 3, 2, 1; were the bound 4, row 1 would come back
// in dropped.
void FullLoggingTableViewController::flushPendingRows() {
    if (tempRowItems_.empty()) {
        return;
    }
    std::vector<RowItemPtr> taken;
    taken.swap(tempRowItems_);
    // Newest first, above the rows already shown; the oldest over the bound go.
    std::reverse(taken.begin(), taken.end());
    std::vector<RowItemPtr> dropped = adapter_->prependRows(taken, kMaximumRows);
    quickTable()->reloadData(false, false, true);
    if (!dropped.empty()) {
        // Freed after the tick's work, on the main thread.
        QTimer::singleShot(0, this, [rows = std::move(dropped)]() mutable { rows.clear(); });
    }
}

// Collects the records in the order of the adapter's rows, passing over null rows and rows of
// another kind. The rows hold them as const only for reading; they arrived through didLogMessage
// as pointers to non-const records, which is what permits the const_pointer_cast below.
std::vector<std::shared_ptr<KXMessageWrapper>> FullLoggingTableViewController::wrappersOfRows() const {
    std::vector<std::shared_ptr<KXMessageWrapper>> records;
    records.reserve(adapter_->arrayRowItems.size());
    for (const RowItemPtr& row : adapter_->arrayRowItems) {
        if (row) {
            if (auto record = FullLoggingRowItem::wrapperOf(*row)) {
                // The session's cache holds records as the connection made them.
                records.push_back(std::const_pointer_cast<KXMessageWrapper>(record));
            }
        }
    }
    return records;
}

// ---- Rows

QString FullLoggingTableViewController::detailTitle(const KXMessageWrapper& record) {
    // The text is passed with its length, so it need not end in a null character. The number comes
    // from the wrapper's id and follows without a space, as in "Name(12)", whereas nameText puts a
    // space there and uses the message's own type.
    return QString::fromUtf8(toString(record.messageID()).data(),
                             static_cast<qsizetype>(toString(record.messageID()).size())) +
           QLatin1Char('(') + QString::number(rawValue(record.messageID())) + QLatin1Char(')');
}

void FullLoggingTableViewController::quickTableRowClicked(QuickTable& /*table*/, RowItem& row) {
    const std::shared_ptr<const KXMessageWrapper> record = FullLoggingRowItem::wrapperOf(row);
    if (!record) {
        return;
    }
    MessageDetailViewController::openInWindow(panelContext(), record->message(), detailTitle(*record));
}

// Decides by the row and not by the cell asked for: the text in the column chosen under "Color by"
// is compared with the chosen value, so the cells of one row get the same answer. The match is
// exact, including case: with the column "Direction" and the value "Input" received messages are
// coloured, with "input" none are. An empty result leaves the cell without special colours.
QuickTableDelegate::CellColors FullLoggingTableViewController::quickTableCellColors(QuickTable& /*table*/,
                                                                                    ColumnItem& /*column*/,
                                                                                    RowItem& row) {
    // selectedColumnIndex comes from the settings and can be negative for no choice, so both ends
    // are checked before it is used as an index.
    if (selectedColumnIndex < 0 || static_cast<std::size_t>(selectedColumnIndex) >= columnTitles.size()) {
        return {};
    }
    const std::shared_ptr<ColumnItem> keyColumn =
        adapter_->columnsDictionary.column(columnTitles[static_cast<std::size_t>(selectedColumnIndex)]);
    if (!keyColumn) {
        return {};
    }
    CellItem* cell = row.cellFor(*keyColumn);
    if (cell == nullptr) {
        return {};
    }
    const std::optional<std::string>& text = cell->stringValue();
    if (!text || *text != valueForColoredRow) {
        return {};
    }
    return {coloredRowTextColor.currentColor(), std::nullopt};
}

void FullLoggingTableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                                const QInputEvent* event) {
    updateMenuItemsVisibility(table, rows);
    // The cursor's place is the fallback for a null event or one without a position, such as a key
    // press. popup does not wait for the menu to close, so the items' visibility has to be settled
    // before it.
    QPoint at = QCursor::pos();
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event)) {
        at = pointer->globalPosition().toPoint();
    }
    tableViewMenu->popup(at);
}

// ---- The overflow popover

std::vector<QWidget*> FullLoggingTableViewController::popoverViews() { return toolBar()->invisibleViews(); }

// The views to take back are read from the toolbar again, so its list has to remain the one
// popoverViews lent until layoutItems runs here. Closing the popover at a window resize helps to
// keep it so.
void FullLoggingTableViewController::popoverWillClose(FullLoggingPopoverViewController& /*popover*/) {
    // Back into the toolbar, which shows what fits again.
    for (QWidget* view : toolBar()->invisibleViews()) {
        view->hide();
        view->setParent(toolBar());
    }
    toolBar()->layoutItems();
}

void FullLoggingTableViewController::presentPopover() {
    // The optional remembers that a popover was opened, the QPointer inside it whether that
    // popover still exists. After an earlier opening this click only closes and resets; the one
    // after it opens anew.
    if (presentedAsPopover) {
        if (*presentedAsPopover) {
            (*presentedAsPopover)->close();
        }
        presentedAsPopover.reset();
        return;
    }
    auto* content = new FullLoggingPopoverViewController(this);
    // The views are borrowed before the popover exists, because sizeHint below has to measure them
    // in the stack. The later show event finds holdsViews_ set and does not borrow twice.
    content->viewDidAppear();
    auto* popover = new TransientPopover(content, this);
    popover->setObjectName(QStringLiteral("FullLoggingPopover"));
    popover->resize(content->sizeHint() + QSize(2, 2));
    // The closed signal and the content's hide event both lead to viewWillDisappear; whichever
    // comes first returns the views and the other finds nothing to do.
    connect(popover, &TransientPopover::closed, content, [content] { content->viewWillDisappear(); });
    QToolButton* menu = toolBar()->menuButton();
    popover->showRelativeTo(*toolBar(), menu->geometry(), PopoverEdge::minY);
    presentedAsPopover = QPointer<TransientPopover>(popover);
    if (QWidget* top = window(); top != nullptr && top != this) {
        // The filter lets eventFilter see the window's resizes. Removing it first keeps it single
        // however often the popover opens.
        top->removeEventFilter(this);
        top->installEventFilter(this);
    }
}

// The popover was placed by the menu button's position at opening and holds the views that did not
// fit then; a new window size can change both.
void FullLoggingTableViewController::windowStartResize() {
    if (presentedAsPopover) {
        if (*presentedAsPopover) {
            (*presentedAsPopover)->close();
        }
        presentedAsPopover.reset();
    }
}

// An event filter runs before the window handles the event itself, so the popover is asked to
// close first. The event is then passed to the base class and not swallowed.
bool FullLoggingTableViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == window()) {
        windowStartResize();
    }
    return TableViewController::eventFilter(watched, event);
}

// ---- Settings

DynPropertyList FullLoggingTableViewController::getProperties() {
    DynPropertyList properties = tableProperties(false);
    if (const auto& totals = quickTable()->totalColorsDynProperty) {
        const DynProperty* held = totals.get();
        // The log shows no totals row, so the property for its colours is taken out. It is found
        // by pointer, which does not depend on its key or label.
        std::erase_if(properties, [held](const auto& property) { return property.get() == held; });
    }
    properties.insert(properties.begin(), std::make_shared<LabelDynProperty>(
                                              localized("screen.reports.table"), EPropertyGroupID::colors,
                                              EPropertySubGroupID::colors));
    // The settings can outlive the panel, so the setters below hold it weakly and do nothing once
    // it is gone.
    QPointer<FullLoggingTableViewController> weak(this);
    const auto init = [](const char* key) {
        DynProperty::Init made;
        made.key = key;
        made.label = localized(key);
        made.groupID = EPropertyGroupID::colors;
        made.subGroupId = EPropertySubGroupID::colors;
        return made;
    };
    auto heading = std::make_shared<LabelDynProperty>(localized("Coloring rows"), EPropertyGroupID::colors,
                                                      EPropertySubGroupID::colors);
    std::vector<std::string> titles(columnTitles.begin(), columnTitles.end());
    // The position in this list is stored as selectedColumnIndex and used by quickTableCellColors
    // as an index into columnTitles, so the titles have to be offered complete and in the same
    // order.
    auto colorBy = std::make_shared<PopUpDynProperty>(std::move(titles), selectedColumnIndex,
                                                      init("Color by"), [weak](int index) {
                                                          if (weak) {
                                                              weak->selectedColumnIndex = index;
                                                          }
                                                      });
    auto value = std::make_shared<StringDynProperty>(valueForColoredRow, init("Value"),
                                                     [weak](const std::string& text) {
                                                         if (weak) {
                                                             weak->valueForColoredRow = text;
                                                         }
                                                     });
    // Each setter ignores an absent colour, so clearing one in the settings keeps the last colour
    // chosen.
    auto colors = std::make_shared<ColorDoubleDynProperty>(
        coloredRowBackgroundColor, coloredRowTextColor, "Colors", "property.backColor", "property.textColor",
        std::nullopt, EPropertyGroupID::colors, EPropertySubGroupID::colors,
        [weak](const std::optional<KXColor>& color) {
            if (weak && color) {
                weak->coloredRowBackgroundColor = *color;
            }
        },
        [weak](const std::optional<KXColor>& color) {
            if (weak && color) {
                weak->coloredRowTextColor = *color;
            }
        });
    for (const std::shared_ptr<DynProperty>& row :
         std::initializer_list<std::shared_ptr<DynProperty>>{heading, colorBy, value, colors}) {
        row->priority = 700;
        properties.push_back(row);
    }
    return properties;
}

} // namespace quantelo
