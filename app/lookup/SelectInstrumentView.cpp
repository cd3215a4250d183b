/*
 * Runs an instrument field: it keeps a selected symbol id and the symbol found for it, suggests
 * symbols as the user types, steps through the visible ones and tells a host what was chosen.
 * Selection mostly goes through setup(), which fills the field and reports at once, after a pause
 * or not at all. When the symbol is still unknown, allowChangeSymbol_ stays set and
 * notifyPendingChange() reports it once the cache brings it. Searches are answered from the cache
 * or, for users of an unfixed list, by server requests sent one at a time. Notifications and
 * answers are moved to the main thread before they touch this state.
 */
#include "lookup/SelectInstrumentView.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "cache/SymbolBox.h"
#include "controls/inputs/NumericControlServices.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/highlight/SearchTextHighlight.h"
#include "lookup/suggest/InstrumentSearchIndex.h"
#include "lookup/suggest/InstrumentTypeSign.h"
#include "lookup/suggest/SerieObject.h"
#include "lookup/suggest/SymbolIntellisenseTableCellView.h"
#include "lookup/suggest/UnderlierObject.h"
#include "lookup/tree/FilteredObject.h"
#include "lookup/tree/QuoteDelaySource.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "messages/LogonMessage.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "trading/Validator.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAbstractButton>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <QFontMetricsF>

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

// Each step starts the single-shot timer anew, so the pause counts from the last step. Three steps
// 100 ms apart give one report, about 500 ms after the first of them.
constexpr int kStepReportPauseMs = 300;

// What a selector made over the session's look-ups uses: the data cache, the
// symbol store's requests and what the shell filled of the selector's support
// (quote delays, the symbol info pop-up, the series settings, the current
// symbol); what it left empty, the selector does without.
InstrumentSelectorServices lookupServices(const SessionLookups& lookups) {
    InstrumentSelectorServices services;
    // The look-ups are captured by value and asked at each call, so the selector works with the
    // cache of the moment and must expect null from it.
    services.dataCache = [lookups] { return lookups.dataCache(); };
    services.quoteDelay = lookups.selector.quoteDelay;
    // An empty function takes the place of an absent request, so the selector's tests of
    // requestInstrument pass and the call simply does nothing. openLookup is not set here, which
    // leaves rightButtonPressed() to run its own lookup.
    services.requestInstrument =
        lookups.requests.requestInstrument ? lookups.requests.requestInstrument : [](std::int32_t) {};
    services.requestInstrumentList = lookups.requests.requestInstrumentList;
    services.loadOptionSeries = lookups.requests.loadOptionSeries;
    services.notifications = lookups.notifications;
    services.showSymbolInfo = lookups.selector.showSymbolInfo;
    services.searchSettings = lookups.selector.searchSettings;
    services.currentSymbol = lookups.selector.currentSymbol;
    services.visibleInstrumentGroups = lookups.selector.visibleInstrumentGroups;
    return services;
}

// The bundle's mark, or a drawn one (an amber disc with a clock hand) when the bundle has none.
QPixmap delayedQuotesImage() {
    const QImage named = namedImage(QStringLiteral("delayedQuotesIndicator"));
    if (!named.isNull()) {
        return QPixmap::fromImage(named);
    }
    // The 11-point disc is inset by half a point in the 12 x 12 pixmap, so its smoothed edge is
    // not cut off; both hands start at the centre, (6, 6).
    QPixmap drawn(12, 12);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xA6, 0x23));
    painter.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    painter.setPen(QPen(Qt::white, 1.4));
    painter.drawLine(QPointF(6, 6), QPointF(6, 2.5));
    painter.drawLine(QPointF(6, 6), QPointF(8.5, 7.5));
    return drawn;
}

// The whole text as a signed 32-bit decimal (an optional sign, then digits only).
std::optional<std::int32_t> instrumentIDText(const std::string& text) {
    // The sign is taken off by hand because from_chars does not accept a leading plus. "+42" gives
    // 42; "", "-", "+-5" and "12a" give none, since after one sign at least one digit and nothing
    // but digits may follow.
    std::string_view digits(text);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    // Parsing into 64 bits lets the range be tested after the sign is applied: "-2147483648" is
    // read as 2147483648, negated and accepted, while "2147483648" is refused. Digits too many
    // even for 64 bits come back as an error, and so as none.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Hands the lookup's answer to its selector.
class LookupAnswer final : public QObject, public InstrumentLookupViewControllerDelegate {
public:
    explicit LookupAnswer(SelectInstrumentView& selector) : QObject(&selector), selector_(&selector) {}
    void didSelectSymbols(InstrumentLookupViewController& lookup, const std::unordered_set<SymbolID>& symbols,
                          bool allSelected) override {
        if (selector_) {
            selector_->lookupDidCheckSymbols(lookup, symbols, allSelected);
        }
    }
    void didSelectSymbol(InstrumentLookupViewController&, const SymbolID& symbol) override {
        if (selector_) {
            selector_->selectSymbol(symbol);
        }
    }

private:
    QPointer<SelectInstrumentView> selector_;
};

} // namespace

// One function shared by all selectors. It is returned by reference, so it is installed by
// assignment, and it stays empty until then. reportImmediately() asks it when a selector has no
// delegate of its own; the delayed reports do not.
std::function<SelectInstrumentViewDelegate*()>& SelectInstrumentView::fallbackDelegate() {
    static std::function<SelectInstrumentViewDelegate*()> registered;
    return registered;
}

SelectInstrumentView::SelectInstrumentView(QWidget* parent)
    : SelectInstrumentView(SessionLookups{}, parent) {}

SelectInstrumentView::SelectInstrumentView(const SessionLookups& lookups, QWidget* parent)
    : SelectInstrumentView(lookupServices(lookups), parent) {}

// The other constructors end here. The timers are made first and the list is filled last, because
// the closing setup() takes its symbol from that list.
SelectInstrumentView::SelectInstrumentView(InstrumentSelectorServices services, QWidget* parent)
    : IntellisenseView(parent), services_(std::move(services)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kStepReportPauseMs);
    // A QTimer also runs inside a modal dialog's event loop.
    connect(timer_, &QTimer::timeout, this, [this] { processEndOfScroll(); });
    listRequestGiveUp_ = new QTimer(this);
    listRequestGiveUp_->setSingleShot(true);
    // Without this limit one lost answer would leave requestInProcess_ set and hold back the
    // searches that follow. The request number is not raised here, so a late answer is still taken
    // as long as no newer request has been sent.
    connect(listRequestGiveUp_, &QTimer::timeout, this, [this] {
        assertOnMainThread();
        // The answer is not coming: the next request may go.
        requestInProcess_ = false;
        sendPendingInstrumentListRequest();
    });
    setToolTip(QString::fromStdString(localized("symbolsLookup.Tooltip.Text")));
    if (services_.notifications) {
        // The observers hold the selector weakly, because a notification may be waiting in the
        // event loop when the selector is destroyed.
        QPointer<SelectInstrumentView> self(this);
        // The library may post from its queues; the selector acts on the main thread.
        const auto onMain = [self](auto action) {
            // The notification is copied into the inner function, as it may run after the post has
            // returned. Posted on the selector's own thread it runs at once, otherwise it is
            // queued there. If the selector is already gone, qApp is the receiver and the inner
            // test of self drops the call.
            return [self, action](const Notification& notification) {
                QMetaObject::invokeMethod(
                    self.data() != nullptr ? static_cast<QObject*>(self.data()) : qApp,
                    [self, action, notification] {
                        assertOnMainThread();
                        if (self) {
                            action(*self, notification);
                        }
                    },
                    Qt::AutoConnection);
            };
        };
        const auto& center = services_.notifications;
        observers_.push_back(observe(
            center, SessionNotification::didFinishTransfer(),
            onMain([](SelectInstrumentView& view, const Notification&) { view.refreshAfterTransfer(); })));
        observers_.push_back(observe(center, StoreNotification::instrumentUpdated(),
                                     onMain([](SelectInstrumentView& view, const Notification& n) {
                                         view.handleUpdatedInstrument(n);
                                     })));
        observers_.push_back(observe(center, StoreNotification::responseToSubscribe(),
                                     onMain([](SelectInstrumentView& view, const Notification&) {
                                         view.updateDelayedQuotesIndicator();
                                     })));
        observers_.push_back(observe(
            center, StoreNotification::instrumentNew(),
            onMain([](SelectInstrumentView& view, const Notification& n) { view.handleNewInstrument(n); })));
    }
    rightButtonStyle = ButtonTextEditStyle::hovered;
    trackingArea = true;
    setMouseTracking(true);
    // The button starts out hidden and unused. These flags are set before layoutButtons() runs, so
    // that the first layout already follows them.
    isInHoverRightBtn = false;
    useRightButton = false;
    rightBtn->hide();
    layoutButtons();
    reloadAvailableSymbols();
    if (!allAvailableObjects_.empty()) {
        // The list is sorted by full name, so the field starts with the first name. It is silent:
        // filling the field at construction is not a choice to report.
        setup(allAvailableObjects_.front()->symbolID(), true);
    }
}

SelectInstrumentView::~SelectInstrumentView() {
    // The registrations go first, so that no notification is handled while the rest of the
    // selector is being taken down.
    observers_.clear();
    timer_->stop();
}

std::shared_ptr<DataCache> SelectInstrumentView::cache() const {
    return services_.dataCache ? services_.dataCache() : nullptr;
}

// False without a cache or without a user, which sends callers down the path that uses the cached
// symbols and makes no server request.
bool SelectInstrumentView::isUnfixedList() const {
    const auto data = cache();
    const auto user = data ? data->user.get() : nullptr;
    return user && user->isUseUnfixedList;
}

void SelectInstrumentView::closeOwnPopover() {
    if (ownPopover) {
        ownPopover->close();
    }
    // Dropping the pointer also ends the silence that processEndOfScroll() keeps while the popover
    // is visible.
    ownPopover = nullptr;
}

// The host is told twice, first of the selection, then of its confirmation; the fallback host
// hears of the selection alone. allowChangeSymbol_ is cleared between the two calls, so a reload
// of the symbols set off by the confirmation does not report the same choice again. With no host
// at all the flag stays set, and the choice remains pending.
void SelectInstrumentView::reportImmediately(const std::shared_ptr<const SymbolInfo>& symbol) {
    if (auto* host = delegate_.get()) {
        host->instrumentSelected(symbol);
        allowChangeSymbol_ = false;
        host->instrumentConfirmed(symbol);
        return;
    }
    const auto& fallback = fallbackDelegate();
    if (auto* host = fallback ? fallback() : nullptr) {
        host->instrumentSelected(symbol);
        allowChangeSymbol_ = false;
    }
}

// Makes the id the selection and brings the field in line with it. `silent` suppresses the report;
// `deferred` sends it through the step timer and leaves the popover open. It also ends any wait
// started by Enter, so a later instrument update cannot override the new selection by the typed
// text.
void SelectInstrumentView::setup(const std::optional<SymbolID>& symbolID, bool silent, bool deferred) {
    enterPressedWaitForUnfixedInstruments_ = false;
    errorText.reset();
    infoPopover.reset();
    update();
    if (!symbolID) {
        selectedSymbolID_.reset();
        selectedSymbol_.reset();
        textEdit->setText(QString());
        // Clearing the field is reported through the timer even when the caller did not ask for a
        // deferred report, and the host then receives a null symbol.
        if (!silent) {
            scheduleDelayedNotification();
        }
        if (typePlate_ != nullptr) {
            delete typePlate_;
            typePlate_ = nullptr;
        }
        showType = false;
        layoutButtons();
        return;
    }
    // The id is kept even when no symbol is found for it below. refreshAfterTransfer() looks the
    // symbol up again by this id once the cache has been filled anew.
    selectedSymbolID_ = symbolID;
    const auto data = cache();
    const auto lookUp = [&data](const SymbolID& id) -> std::shared_ptr<const SymbolInfo> {
        const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
        // A missing key and a stored null both end as a null pointer, so one test covers them.
        return symbols ? symbols->valueForKey(id).value_or(nullptr) : nullptr;
    };
    selectedSymbol_ = lookUp(*symbolID);
    if (selectedSymbol_) {
        textEdit->setText(QString::fromStdString(selectedSymbol_->fullSymbolName()));
        if (!silent) {
            if (deferred) {
                scheduleDelayedNotification();
            } else {
                reportImmediately(selectedSymbol_);
            }
        }
    } else if (isUnfixedList()) {
        // The symbol is not in the dictionary yet, so a preliminary one is taken from the demo
        // symbols or, failing that, from the last server answer. Nothing is reported and the text
        // is not set on this path. The request below has the instrument delivered;
        // handleNewInstrument() then re-reads the symbol by its id, and the reload that follows
        // reports it if allowChangeSymbol_ is still set.
        const auto demo = data->demoSymbols.get();
        const auto found = demo.find(DemoSymbolID(*symbolID, -1));
        if (found != demo.end()) {
            selectedSymbol_ = found->second;
        }
        if (!selectedSymbol_) {
            // A symbol of the last server answer (a series placeholder among them).
            const auto answered = std::find_if(
                mainSymbolsAndLastDemo_.begin(), mainSymbolsAndLastDemo_.end(),
                [&symbolID](const auto& symbol) { return symbol && symbol->symbolID() == *symbolID; });
            if (answered != mainSymbolsAndLastDemo_.end()) {
                selectedSymbol_ = *answered;
            }
        }
        if (selectedSymbol_ && selectedSymbol_->instrument() && services_.requestInstrument) {
            services_.requestInstrument(selectedSymbol_->instrument()->instrumentID);
        }
    }
    updateDelayedQuotesIndicator();
    updateTypePlate();
    // A step keeps the popover the selector is shown in: stepping there reports nothing.
    if (!deferred) {
        closeOwnPopover();
    }
    isIntellisenseActive = false;
    updateAccessibilityIdentifiers();
}

void SelectInstrumentView::updateAccessibilityIdentifiers() {
    // The names are built from the host panel's registry name: a panel registered as "chart" gives
    // "chart_selectSymbolField" and "chart_selectSymbolBtn". A host that is not a panel, or has no
    // such name, leaves the object names as they are.
    const auto* panel = dynamic_cast<const BaseViewController*>(delegate_.get());
    const std::optional<std::string> name = panel != nullptr ? registryName(panel) : std::nullopt;
    if (!name) {
        return;
    }
    textEdit->setObjectName(QString::fromStdString(*name + "_selectSymbolField"));
    rightBtn->setObjectName(QString::fromStdString(*name + "_selectSymbolBtn"));
}

void SelectInstrumentView::showInPopover(QWidget& anchor, PopoverEdge preferredEdge, int x, int y) {
    // The size is read before the selector is moved into the popover, as all the geometry below
    // depends on it.
    const QSize own = size();
    auto* popover = new QWidget(&anchor, Qt::Popup);
    auto* caption = new QLabel(QString::fromStdString(localized("symbolsLookup.Tooltip.Text")), popover);
    caption->setFont(QFont(QStringLiteral("Trebuchet MS"), 11));
    // The caption shows whole: the popover is as wide as the wider of it and the selector.
    const int captionWidth = std::max(own.width(), caption->sizeHint().width());
    // For a selector of 200 x 24 and a caption no wider than that, the popover is 250 x 74. The
    // selector then sits at (25, 37) and the caption at (25, 13), ending exactly where the
    // selector begins.
    popover->resize(captionWidth + 50, own.height() + 50);
    // Centred across, the caption directly above the selector.
    const int left = popover->width() / 2 - own.width() / 2;
    const int top = popover->height() / 2;
    caption->setGeometry(popover->width() / 2 - captionWidth / 2, top - own.height(), captionWidth,
                         own.height());
    caption->setAutoFillBackground(false);
    caption->setTextInteractionFlags(Qt::NoTextInteraction);
    // Changing the parent hides a widget in Qt, which is why show() is called on the selector
    // again further down.
    setParent(popover);
    setGeometry(left, top, own.width(), own.height());
    caption->show();
    show();
    // x and y are in the anchor's coordinates and are mapped to the screen when the popover is
    // moved. QRect::right() and bottom() name the last pixel inside, hence the + 1 to start just
    // outside. As y grows downwards, maxY places the popover below the anchor and minY above it.
    const QRect rect(x, y, anchor.width(), anchor.height());
    const QSize shown = popover->size();
    QPoint at;
    switch (preferredEdge) {
    case PopoverEdge::maxX: at = QPoint(rect.right() + 1, rect.center().y() - shown.height() / 2); break;
    case PopoverEdge::minX:
        at = QPoint(rect.left() - shown.width(), rect.center().y() - shown.height() / 2);
        break;
    case PopoverEdge::maxY: at = QPoint(rect.center().x() - shown.width() / 2, rect.bottom() + 1); break;
    case PopoverEdge::minY:
        at = QPoint(rect.center().x() - shown.width() / 2, rect.top() - shown.height());
        break;
    }
    popover->move(anchor.mapToGlobal(at));
    popover->show();
    textEdit->setFocus(Qt::PopupFocusReason);
    // From here on processEndOfScroll() reports no steps while the popover is visible; a choice
    // made with selectSymbol() is reported and closes it.
    ownPopover = popover;
}

void SelectInstrumentView::selectSymbol(const std::optional<SymbolID>& symbolID) {
    // Set before setup(), because setup() may be unable to report yet. The flag then keeps the
    // choice pending until the symbol arrives, and reportImmediately() clears it if a host can be
    // told right away.
    allowChangeSymbol_ = true;
    setup(symbolID, false, false);
}

// Starting a running QTimer restarts it, and this is what merges a run of steps into one report.
void SelectInstrumentView::scheduleDelayedNotification() { timer_->start(); }

void SelectInstrumentView::processEndOfScroll() {
    // Inside its own popover stepping is a preview, and the host is not told. The pending flag is
    // cleared all the same, so a later reload of the symbols does not report the previewed symbol
    // after all.
    if (!ownPopover || !ownPopover->isVisible()) {
        if (auto* host = delegate_.get()) {
            host->instrumentSelected(selectedSymbol_);
        }
    }
    allowChangeSymbol_ = false;
}

void SelectInstrumentView::stepSymbol(int step) {
    const int count = static_cast<int>(allAvailableObjects_.size());
    if (count > 0) {
        // The remembered index is used only while it still points at the selected symbol. After a
        // reload or a choice made by other means it may not, and the selection is then searched
        // for by id. If the selection is not in the list, the index stays where it was and the
        // symbol there is taken.
        if (currentIndex_ >= 0 && currentIndex_ < count &&
            allAvailableObjects_[static_cast<std::size_t>(currentIndex_)]->symbolID() == selectedSymbolID_) {
            currentIndex_ += step;
        } else if (selectedSymbolID_) {
            for (int i = 0; i < count; ++i) {
                if (allAvailableObjects_[static_cast<std::size_t>(i)]->symbolID() == *selectedSymbolID_) {
                    currentIndex_ = i + step;
                }
            }
        }
    }
    // The ends do not wrap: with five symbols, a step of 1 from index 4 gives 5, which is brought
    // back to 4. An empty list leaves the index at -1, which the test below refuses; once the list
    // is filled, the index is raised to 0 or found anew from the selection.
    if (currentIndex_ < 0) {
        currentIndex_ = 0;
    }
    if (currentIndex_ >= count) {
        currentIndex_ = count - 1;
    }
    if (count > 0 && currentIndex_ >= 0) {
        allowChangeSymbol_ = true;
        setup(allAvailableObjects_[static_cast<std::size_t>(currentIndex_)]->symbolID(), false, true);
    }
}

// Rebuilds the list that the arrows step through. It ends with notifyPendingChange(), so callers
// must bring selectedSymbol_ up to date before they call this, or an outdated symbol would be
// reported.
void SelectInstrumentView::reloadAvailableSymbols() {
    allAvailableObjects_.clear();
    const auto data = cache();
    const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
    if (symbols) {
        const auto accounts = data->accountsDictionary.allValues();
        for (auto& symbol : symbols->allValues()) {
            if (!symbol) {
                continue;
            }
            // One account that raises no objection is enough: the check's result must test false
            // for the symbol to be visible. Without any account nothing is visible and the list
            // stays empty.
            const bool visible =
                std::any_of(accounts.begin(), accounts.end(), [&symbol](const auto& account) {
                    return account && !Validator::checkInstrumentVisible(symbol.get(), account.get());
                });
            if (visible) {
                allAvailableObjects_.push_back(std::move(symbol));
            }
        }
        // The full names once, then a stable sort over them.
        std::vector<std::pair<std::string, std::size_t>> keys;
        keys.reserve(allAvailableObjects_.size());
        for (std::size_t i = 0; i < allAvailableObjects_.size(); ++i) {
            keys.emplace_back(allAvailableObjects_[i]->fullSymbolName(), i);
        }
        // The names are compared as plain strings, so capitals come before small letters and "Z"
        // sorts ahead of "a". Symbols of equal name keep the order in which the dictionary gave
        // them.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::shared_ptr<const SymbolInfo>> sorted;
        sorted.reserve(keys.size());
        for (const auto& [name, index] : keys) {
            // Each index occurs once in the keys, so each pointer can be moved out of the old list
            // without being needed again.
            sorted.push_back(std::move(allAvailableObjects_[index]));
        }
        allAvailableObjects_ = std::move(sorted);
    }
    notifyPendingChange();
}

void SelectInstrumentView::notifyPendingChange() {
    // Without this gate each reload of the instruments would report the unchanged selection to the
    // host. The flag is cleared after the report, so one choice is passed on once by this route,
    // even when the symbol has turned out to be null.
    if (!allowChangeSymbol_) {
        return;
    }
    if (selectedSymbol_) {
        textEdit->setText(QString::fromStdString(selectedSymbol_->fullSymbolName()));
    }
    if (auto* host = delegate_.get()) {
        host->instrumentSelected(selectedSymbol_);
    }
    allowChangeSymbol_ = false;
}

// Handles Enter by trying, in this order, the highlighted suggestion, a symbol with exactly the
// typed name, and, for an unfixed list, a symbol the server may still deliver. If none applies,
// the field goes back to the name of the current selection.
void SelectInstrumentView::commitInput() {
    if (intellisencePanel && intellisencePanel->isVisible()) {
        if (const auto selected = intellisencePanel->selectedObject()) {
            // A highlighted underlier or series row carries no symbol, so Enter on it falls
            // through to the typed text.
            if (const auto* symbol = selected->symbol(); symbol != nullptr && *symbol) {
                selectSymbol((*symbol)->symbolID());
                hideIntellisense();
                closeOwnPopover();
                return;
            }
        }
    }
    hideIntellisense();
    const std::string text = textEdit->text().toStdString();
    const auto data = cache();
    if (data) {
        const auto byName = data->symbolByName.get();
        const auto found = byName.find(text);
        if (found != byName.end() && found->second) {
            selectedSymbol_ = found->second;
            selectedSymbolID_ = found->second->symbolID();
            if (auto* host = delegate_.get()) {
                host->instrumentSelected(selectedSymbol_);
            }
            allowChangeSymbol_ = false;
            closeOwnPopover();
            return;
        }
    }
    if (isUnfixedList() && !text.empty()) {
        // The choice is left open: handleUpdatedInstrument() compares the field's text with the
        // symbol names again at each instrument update. A text that is a number, such as "1234",
        // is also requested as an instrument id; for other text nothing is requested here. setup()
        // and cancelIntellisense() end the wait.
        enterPressedWaitForUnfixedInstruments_ = true;
        if (const auto id = instrumentIDText(text); id && services_.requestInstrument) {
            services_.requestInstrument(*id);
        }
        return;
    }
    if (selectedSymbol_) {
        textEdit->setText(QString::fromStdString(selectedSymbol_->fullSymbolName()));
    }
}

void SelectInstrumentView::cancelIntellisense() {
    hideIntellisense();
    // Without this, an instrument update arriving after the cancel could still select the symbol
    // whose name is in the field.
    enterPressedWaitForUnfixedInstruments_ = false;
    textEdit->setText(selectedSymbol_ ? QString::fromStdString(selectedSymbol_->fullSymbolName())
                                      : QString());
}

void SelectInstrumentView::search(const QString& text) {
    const auto data = cache();
    if (!data || !data->user.get()) {
        return;
    }
    const std::string upper = upperCasedText(text.toStdString());
    // The underlier and series groups belong to one search. Left in place, groups of the previous
    // text would mix with the new rows.
    suggestions_.clear();
    currentSearchText() = text;
    if (data->user.get()->isUseUnfixedList) {
        const InstrumentSearchSettings settings =
            services_.searchSettings ? services_.searchSettings() : InstrumentSearchSettings{};
        std::set<KXInstrumentType> types;
        for (const std::int8_t code : InstrumentListRequestParams::allInstrumentTypeCodes()) {
            types.insert(static_cast<KXInstrumentType>(code));
        }
        // The parameters overwrite any that are still waiting, so only the newest text is sent
        // when the running request is done. The rows appear later, when the answer is handled.
        instrumentListRequestParams_ = InstrumentListRequestParams(
            text.toStdString(), std::move(types), std::set<std::string>{std::string()}, settings.seriesFormat,
            settings.strikeFormatIsShort, settings.separator, false, true, std::nullopt, std::nullopt, true);
        sendPendingInstrumentListRequest();
        return;
    }
    std::vector<IntellisenseObjectPtr> result;
    symbolMap_.clear();
    if (const auto symbols = data->symbolsDictionary.get()) {
        // Matched over the symbols' upper-cased texts, made once for the
        // dictionary's contents; only the matches get rows.
        const auto matched = InstrumentSearchIndex::of(symbols)->matches(upper);
        for (const auto& symbol : matched) {
            auto rows = suggestions_.suggestionItems(symbol);
            result.insert(result.end(), std::make_move_iterator(rows.begin()),
                          std::make_move_iterator(rows.end()));
            // Remembers what has been listed from the cache; instrumnetListResponseWithSymbols()
            // skips the symbols found in this map.
            symbolMap_[symbol->symbolID()] = symbol;
        }
    }
    // The sorted rows are kept as the base from which visibleSuggestionItems() works out the shown
    // rows again when a group is opened or closed.
    baseObjects_ = sortSuggestionItems(std::move(result), upper);
    showIntellisense(baseObjects_);
}

// Keeps at most one request running as far as the selector knows, and one waiting. If "A" is on
// its way while "AB" and then "ABC" are typed, "ABC" replaces "AB" and is sent after the answer to
// "A".
void SelectInstrumentView::sendPendingInstrumentListRequest() {
    if (!instrumentListRequestParams_ || requestInProcess_) {
        return;
    }
    if (!services_.requestInstrumentList) {
        instrumentListRequestParams_.reset();
        return;
    }
    requestInProcess_ = true;
    const std::string sentText = upperCasedText(textEdit->text().toStdString());
    const InstrumentListRequestParams params = *instrumentListRequestParams_;
    // The waiting parameters are emptied before the request goes out. Any found there when the
    // answer arrives were therefore set by a newer search, and the answer is then known to be
    // outdated.
    instrumentListRequestParams_.reset();
    // The number ties an answer to its request. An answer bearing an older number is ignored
    // entirely, so it cannot stop the timer or clear requestInProcess_ on behalf of the request
    // that replaced it.
    const std::uint64_t number = ++listRequestNumber_;
    listRequestGiveUp_->start(listRequestGiveUpMs);
    QPointer<SelectInstrumentView> self(this);
    services_.requestInstrumentList(
        params, [self, sentText, number](const std::vector<std::shared_ptr<const SymbolInfo>>& symbols,
                                         const InstrumentListRequestParams& answered,
                                         const std::optional<std::string>&) {
            // The whole answer is handled on the main thread; the selector may be gone by then.
            MainQueue::async([self, symbols, answered, sentText, number] {
                assertOnMainThread();
                if (!self || number != self->listRequestNumber_) {
                    return;
                }
                self->listRequestGiveUp_->stop();
                // An answer to an older text than the field's builds no rows.
                const bool current = !self->instrumentListRequestParams_ &&
                                     upperCasedText(answered.searchText) ==
                                         upperCasedText(self->textEdit->text().toStdString());
                if (current) {
                    self->instrumnetListResponseWithSymbols(symbols, sentText);
                }
                // Must be cleared before the closing call, which would otherwise return at once
                // and leave the newest text unsent. This also happens when the answer was too old
                // to show.
                self->requestInProcess_ = false;
                self->lastProcessedInstrumentListRequestParams_ = answered;
                self->sendPendingInstrumentListRequest();
            });
        });
}

void SelectInstrumentView::instrumnetListResponseWithSymbols(
    const std::vector<std::shared_ptr<const SymbolInfo>>& symbols, const std::string& searchText) {
    // This list is kept whole, before any filtering by the text, because setup() later searches it
    // for a chosen symbol that the dictionary does not hold. Here symbols are told apart by
    // object, so two objects with the same id both stay in it.
    mainSymbolsAndLastDemo_.clear();
    std::unordered_set<const SymbolInfo*> seen;
    const auto join = [this, &seen](const std::shared_ptr<const SymbolInfo>& symbol) {
        if (symbol && seen.insert(symbol.get()).second) {
            mainSymbolsAndLastDemo_.push_back(symbol);
        }
    };
    const auto data = cache();
    if (const auto cached = data ? data->symbolsDictionary.get() : nullptr) {
        for (const auto& symbol : cached->allValues()) {
            join(symbol);
        }
    }
    for (const auto& symbol : symbols) {
        join(symbol);
    }
    std::vector<IntellisenseObjectPtr> result;
    // A symbol the cache and the answer both bring is listed once, the cache's first.
    std::unordered_set<SymbolID> listed;
    for (const auto& symbol : mainSymbolsAndLastDemo_) {
        if (symbolMap_.count(symbol->symbolID()) != 0) {
            continue;
        }
        // A series placeholder passes without matching the text: its contracts are not loaded yet,
        // and the row is the way to load them.
        if (!symbolMatchesSearch(*symbol, searchText) && !isSeriesPlaceholder(*symbol)) {
            continue;
        }
        // The check for a repeated id is left out for options, which go to the suggestion groups
        // each time they occur.
        if (!symbol->isOption() && !listed.insert(symbol->symbolID()).second) {
            continue;
        }
        auto rows = suggestions_.suggestionItems(symbol);
        result.insert(result.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    }
    baseObjects_ = sortSuggestionItems(std::move(result), upperCasedText(currentSearchText().toStdString()));
    showIntellisense(baseObjects_);
}

// Asks for the contracts of a series known so far only by its stub. Nothing is requested without a
// contract id, an instrument and the service itself, or before a first list answer has been
// handled.
void SelectInstrumentView::loadSeriesContracts(SerieObject& serie) {
    const auto stub = serie.stub;
    if (!stub || !stub->fields().contractID || !stub->instrument() ||
        !lastProcessedInstrumentListRequestParams_ || !services_.loadOptionSeries) {
        return;
    }
    serie.inProgress = false;
    QPointer<SelectInstrumentView> self(this);
    // The series row lives in the current result; it is found again by its object.
    std::weak_ptr<SerieObject> wanted;
    for (const auto& [key, row] : suggestions_.underliers) {
        for (const auto& serieRow : row->underlier()->subObjects) {
            if (serieRow->serie() == &serie) {
                wanted = std::get<std::shared_ptr<SerieObject>>(serieRow->object());
            }
        }
    }
    services_.loadOptionSeries(
        *stub->fields().contractID, stub->instrument(),
        [self, wanted](const std::vector<std::shared_ptr<const SymbolInfo>>& symbols) {
            MainQueue::async([self, wanted, symbols] {
                assertOnMainThread();
                if (!self) {
                    return;
                }
                // Added so that setup() can find a contract by its id when the user picks it, as
                // it may not be in the dictionary yet.
                self->mainSymbolsAndLastDemo_.insert(self->mainSymbolsAndLastDemo_.end(), symbols.begin(),
                                                     symbols.end());
                const std::string text = upperCasedText(self->textEdit->text().toStdString());
                for (const auto& symbol : symbols) {
                    if (symbol && symbolMatchesSearch(*symbol, text)) {
                        // The returned rows are dropped on purpose: the call is made for what it
                        // records in the groups. The shown rows are then worked out from
                        // baseObjects_, which itself stays unchanged.
                        self->suggestions_.suggestionItems(symbol);
                    }
                }
                if (const auto serie = wanted.lock()) {
                    sortSeriesContracts(*serie);
                }
                self->showIntellisense(visibleSuggestionItems(self->baseObjects_));
            });
        });
}

void SelectInstrumentView::didSelectIntellisenseObject(IntellisensePanel& panel,
                                                       const IntellisenseObjectPtr& suggestion) {
    if (!suggestion) {
        return;
    }
    // Underlier and series rows are switches, not choices: they open or close, the list is shown
    // again and the panel stays. Only the path below them selects, reports and closes the panel.
    if (UnderlierObject* underlier = suggestion->underlier()) {
        underlier->isOpen = !underlier->isOpen;
        showIntellisense(visibleSuggestionItems(baseObjects_));
        return;
    }
    if (SerieObject* serie = suggestion->serie()) {
        serie->isOpen = !serie->isOpen;
        if (serie->stub) {
            serie->inProgress = true;
            loadSeriesContracts(*serie);
        }
        showIntellisense(visibleSuggestionItems(baseObjects_));
        return;
    }
    const auto* symbol = suggestion->symbol();
    // A row without a symbol clears the selection, which setup() reports through the timer.
    selectSymbol(symbol != nullptr && *symbol ? std::optional<SymbolID>((*symbol)->symbolID())
                                              : std::nullopt);
    panel.closePanel();
    isIntellisenseActive = false;
}

double
SelectInstrumentView::intellisensePanelWidth(const std::vector<IntellisenseObjectPtr>& suggestions) const {
    // The longest text of each kind of row, the first of equal length.
    struct Longest {
        QString text;
        QString exchange;
        bool any = false;
    };
    Longest ordinary, contracts, underliers, series;
    const auto keep = [](Longest& group, const QString& text, const QString& exchange) {
        // Length is counted in characters, so only one text per kind of row has to be measured in
        // pixels. The base class's width, taken into account below, makes up for a shorter text
        // that is wider on screen.
        if (!group.any || text.size() > group.text.size()) {
            group = {text, exchange, true};
        }
    };
    for (const auto& row : suggestions) {
        if (const auto* symbol = row->symbol(); symbol != nullptr && *symbol) {
            const auto& instrument = (*symbol)->instrument();
            const QString exchange =
                QString::fromStdString(instrument ? instrument->tradingEx : std::string());
            const bool contract = (*symbol)->isOption() && !isSeriesPlaceholder(**symbol);
            keep(contract ? contracts : ordinary, row->string(), exchange);
        } else if (const UnderlierObject* underlier = row->underlier()) {
            const auto& instrument = underlier->symbol ? underlier->symbol->instrument() : nullptr;
            keep(underliers, row->string(),
                 QString::fromStdString(instrument ? instrument->tradingEx : std::string()));
        } else if (row->serie() != nullptr) {
            keep(series, row->string(), QString());
        }
    }
    SymbolIntellisenseTableCellView cell;
    const QFontMetricsF nameMetrics(cell.labelName->font());
    const QFontMetricsF exchangeMetrics(cell.labelExchange->font());
    const auto measured = [&](const Longest& group, double extra, bool withExchange) {
        // A kind of row that does not occur counts as 0 and cannot widen the panel by its fixed
        // extra.
        if (!group.any) {
            return 0.0;
        }
        return nameMetrics.horizontalAdvance(group.text) +
               (withExchange ? exchangeMetrics.horizontalAdvance(group.exchange) : 0.0) + extra;
    };
    const double widest = std::max({measured(ordinary, 108, true), measured(contracts, 155, true),
                                    measured(underliers, 135, true), measured(series, 132, false)});
    // Never narrower than the rows' own layout needs for each name whole
    // (the typed part bold, beside the sign, flag and exchange, and the
    // scroll bar of a list longer than it shows), up to 600 points; never
    // narrower than the field.
    const double rows = IntellisenseView::intellisensePanelWidth(suggestions);
    // With 238 points measured here, 260 from the base class and a field of 200, the panel is 260
    // wide. A need of 700 is cut to 600, but a field of 650 still gives 650, because the field's
    // width is applied after the limit.
    return std::max(static_cast<double>(width()), std::min(600.0, std::max(widest, rows)));
}

QString SelectInstrumentView::itemNotExistMessage() const {
    return QString::fromStdString(localized("SymbolLookup.SymbolNotExist"));
}

void SelectInstrumentView::focusLost(KXTextEdit& sender) {
    IntellisenseView::focusLost(sender);
    // While the user moves into the suggestions, the typed text must stay, as the list belongs to
    // it.
    if (focusWentToSuggestions()) {
        return;
    }
    // Half-typed text is replaced by the name of the current selection, or by an empty field when
    // there is none. Nothing was chosen, so it is silent. As setup() also ends the wait started by
    // Enter, leaving the field gives up on a symbol the server has not delivered.
    setup(selectedSymbolID_, true);
}

void SelectInstrumentView::rightButtonPressed() {
    // An installed openLookup replaces the built-in dialog completely, including the handling of
    // its answer.
    if (services_.openLookup) {
        services_.openLookup(*this);
        return;
    }
    InstrumentLookupViewController lookup(lookupWindowServices(),
                                          isSingleLookupType ? InstrumentLookupType::singleSelect
                                                             : InstrumentLookupType::multiSelect,
                                          {selectedSymbol_});
    // A host that takes the lookup's answer itself (the watchlist) gets it directly.
    LookupAnswer answer(*this);
    // The delegate interface is not itself a QObject, so the object is reached by a cross cast. It
    // is passed on only if the host also implements the lookup's own delegate interface; otherwise
    // the local adapter turns the answer into selectSymbol().
    QObject* hostObject = dynamic_cast<QObject*>(delegate_.get());
    runLookup(lookup, dynamic_cast<InstrumentLookupViewControllerDelegate*>(delegate_.get()) != nullptr
                          ? hostObject
                          : &answer);
}

InstrumentLookupServices SelectInstrumentView::lookupWindowServices() const {
    InstrumentLookupServices lookupServices;
    lookupServices.dataCache = cache();
    lookupServices.requestInstrument = services_.requestInstrument;
    lookupServices.quoteDelay = services_.quoteDelay;
    lookupServices.requestInstrumentList = services_.requestInstrumentList;
    lookupServices.loadOptionSeries = services_.loadOptionSeries;
    lookupServices.searchSettings = services_.searchSettings;
    lookupServices.visibleInstrumentGroups = services_.visibleInstrumentGroups;
    lookupServices.notifications = services_.notifications;
    // The function is set only if the selector has one itself. The account is determined now, when
    // the services are put together, and stays the same for as long as the lookup is open.
    if (services_.showSymbolInfo) {
        lookupServices.showSymbolInfo = [open = services_.showSymbolInfo, account = symbolInfoAccount()](
                                            const std::shared_ptr<const SymbolInfo>& symbol,
                                            QWidget* window) { open(symbol, account, window); };
    }
    return lookupServices;
}

void SelectInstrumentView::runLookup(InstrumentLookupViewController& lookup, QObject* answer) {
    lookup.setDelegate(answer);
    // Installed for the duration of the modal run, so the text edits can ask whether the lookup is
    // the active window. The weak pointer makes the answer false once the lookup is gone, and the
    // function is removed as soon as runModal() returns.
    LeftRighthButtonTextEdit::instrumentLookupIsKeyWindow() = [view = QPointer<QWidget>(&lookup)] {
        return view && view->window() != nullptr && view->window()->isActiveWindow();
    };
    lookup.runModal();
    LeftRighthButtonTextEdit::instrumentLookupIsKeyWindow() = nullptr;
}

// A set of checked symbols does not change the selection here, since the field holds a single
// symbol.
void SelectInstrumentView::lookupDidCheckSymbols(InstrumentLookupViewController&,
                                                 const std::unordered_set<SymbolID>&, bool) {}

void SelectInstrumentView::updateTypePlate() {
    if (!selectedSymbol_) {
        return;
    }
    const auto sign = selectedSymbol_->instrument()
                          ? InstrumentTypeSign::forInstrumentType(selectedSymbol_->instrument()->type)
                          : std::nullopt;
    if (!sign) {
        if (typePlate_ != nullptr) {
            delete typePlate_;
            typePlate_ = nullptr;
        }
        return;
    }
    // The plate is made once and refilled: the field's focus may be changing
    // right now (focus loss shows the selection again), and a child widget made
    // then would upset the window's focus chain.
    if (typePlate_ == nullptr) {
        typePlate_ = new InstrumentTypeSignTextField(this);
        QFont font(QStringLiteral("Trebuchet MS"));
        font.setPointSizeF(10);
        typePlate_->setFont(font);
        typePlate_->setToolTip(QString::fromStdString(localized("instrumentType.clickToOpenPanel")));
    }
    // Centred vertically at a fixed 24 x 12: in a field 24 high the plate starts at y = 6.
    // resizeEvent() repeats the same formula when the height changes.
    typePlate_->setGeometry(5, (height() - 12) / 2, 24, 12);
    typePlate_->setText(sign->text());
    typePlate_->setBkgColor(sign->color);
    const auto data = cache();
    const auto main = data ? data->mainUsersAccount() : nullptr;
    // A click on the plate reaches instrumentTypeSignClicked() only if the main account's rules
    // allow the symbol info. This is set at each refill, so the plate follows a change of the
    // rules or of the account.
    typePlate_->setITypeDelegate(main && main->rules.allowSymbolInfo ? this : nullptr);
    typePlate_->show();
    showType = true;
    layoutButtons();
}

void SelectInstrumentView::updateDelayedQuotesIndicator() {
    // Without a symbol or a source of delays the value is 0, which removes the mark and gives its
    // space back. A negative delay neither makes a mark nor removes one.
    const std::int64_t delay =
        selectedSymbol_ && services_.quoteDelay ? services_.quoteDelay(selectedSymbol_->symbolID()) : 0;
    if (!selectedSymbol_ || delay == 0) {
        delayedQuotesOffset = 0;
        delete delayQuote_;
        delayQuote_ = nullptr;
        layoutButtons();
        return;
    }
    if (delay > 0 && delayQuote_ == nullptr) {
        delayQuote_ = new QLabel(this);
        delayQuote_->setPixmap(delayedQuotesImage());
        delayQuote_->setAlignment(Qt::AlignCenter);
        delayQuote_->setToolTip(QString::fromStdString(localized("delayedquotes.Tooltip.Text"))
                                    .replace("%d", QString::number(delay)));
    }
    layoutDelayMark();
}

void SelectInstrumentView::layoutDelayMark() {
    if (delayQuote_ == nullptr || delayQuote_->pixmap().isNull()) {
        return;
    }
    const int imageWidth = delayQuote_->pixmap().width();
    // In a field 200 wide a 12-point mark starts at x = 184, leaving 4 points at the right edge,
    // and 18 points are reserved for it. The list button uses the same edge, so while the button
    // is in use the mark is hidden and reserves nothing.
    delayQuote_->setGeometry(width() - imageWidth - 4, 0, imageWidth, height());
    delayedQuotesOffset = useRightButton ? 0 : imageWidth + 6;
    delayQuote_->setVisible(!useRightButton);
    layoutButtons();
}

void SelectInstrumentView::enterEvent(QEnterEvent* event) {
    if (delayQuote_ != nullptr) {
        // The space is released before the base class handles the event, so any layout done there
        // no longer counts the mark.
        delayedQuotesOffset = 0;
        delayQuote_->hide();
    }
    IntellisenseView::enterEvent(event);
}

void SelectInstrumentView::leaveEvent(QEvent* event) {
    // The base class goes first here, because the test below must see useRightButton as that
    // handler leaves it.
    IntellisenseView::leaveEvent(event);
    if (delayQuote_ != nullptr && !delayQuote_->pixmap().isNull() && !useRightButton) {
        delayQuote_->show();
        delayedQuotesOffset = delayQuote_->pixmap().width() + 6;
        layoutButtons();
    }
}

void SelectInstrumentView::resizeEvent(QResizeEvent* event) {
    IntellisenseView::resizeEvent(event);
    if (typePlate_ != nullptr) {
        typePlate_->move(5, (height() - 12) / 2);
    }
    layoutDelayMark();
}

void SelectInstrumentView::instrumentTypeSignClicked() {
    if (!selectedSymbolID_ || !services_.showSymbolInfo) {
        return;
    }
    const auto data = cache();
    const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
    // The symbol is read from the dictionary and not from selectedSymbol_, so one known only from
    // the demo symbols or a server answer opens nothing.
    const auto symbol = symbols ? symbols->valueForKey(*selectedSymbolID_).value_or(nullptr) : nullptr;
    if (symbol) {
        services_.showSymbolInfo(symbol, symbolInfoAccount(), window());
    }
}

std::shared_ptr<const Account> SelectInstrumentView::symbolInfoAccount() const {
    // Without an account id the key -1 is looked up; the result is null unless the cache holds an
    // account under it.
    const std::optional<std::int64_t> id = accountIDClosure ? accountIDClosure() : std::nullopt;
    const auto data = cache();
    return data ? data->accountsDictionary.valueForKey(id.value_or(-1)).value_or(nullptr) : nullptr;
}

void SelectInstrumentView::refreshAfterTransfer() {
    // A list request lost with the connection no longer holds up the next one.
    requestInProcess_ = false;
    listRequestGiveUp_->stop();
    // Raising the number makes an answer to a request from before the transfer count as outdated,
    // should it still arrive. A waiting search is then sent at once, even when the selector is set
    // not to refresh itself.
    ++listRequestNumber_;
    sendPendingInstrumentListRequest();
    if (!needRefreshAfterReconnect) {
        return;
    }
    if (!selectedSymbolID_) {
        // A cleared selector takes the settings' current symbol and tells its host.
        if (const auto current = services_.currentSymbol ? services_.currentSymbol() : std::nullopt) {
            selectSymbol(current);
        }
        return;
    }
    const auto data = cache();
    const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
    if (symbols && symbols->valueForKey(*selectedSymbolID_).value_or(nullptr)) {
        // One report: selectSymbol tells the host and refreshes the field.
        selectSymbol(selectedSymbolID_);
    } else if (isUnfixedList() && selectedSymbol_ && selectedSymbol_->instrument() &&
               services_.requestInstrument) {
        // The dictionary does not hold the selected symbol after the transfer, so its instrument
        // is requested again. Nothing is reported here; the selection is re-read when the
        // notification about the instrument arrives.
        services_.requestInstrument(selectedSymbol_->instrument()->instrumentID);
    }
}

void SelectInstrumentView::handleNewInstrument(const Notification& notification) {
    const auto* instrument = notification.objectAs<std::shared_ptr<const Instrument>>();
    if (instrument != nullptr && *instrument) {
        if (!selectedSymbol_ || !selectedSymbolID_) {
            return;
        }
        if (selectedSymbol_->instrument() &&
            selectedSymbol_->instrument()->instrumentID == (*instrument)->instrumentID) {
            const auto data = cache();
            const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
            // The preliminary symbol from setup() is exchanged for the dictionary's. This has to
            // come before the reload below, which reports selectedSymbol_ if a choice is still
            // pending.
            selectedSymbol_ = symbols ? symbols->valueForKey(*selectedSymbolID_).value_or(nullptr) : nullptr;
        }
    }
    reloadAvailableSymbols();
}

void SelectInstrumentView::handleUpdatedInstrument(const Notification& notification) {
    const auto* instrument = notification.objectAs<std::shared_ptr<const Instrument>>();
    if (instrument == nullptr || !*instrument) {
        return;
    }
    const auto data = cache();
    // Applies when the held symbol belongs to the updated instrument but has another id than the
    // one selected. The symbol with the selected id is then fetched, and a pending choice is
    // reported with it.
    if (selectedSymbol_ && selectedSymbolID_ && selectedSymbol_->instrument() &&
        selectedSymbol_->instrument()->instrumentID == (*instrument)->instrumentID &&
        selectedSymbol_->symbolID() != *selectedSymbolID_) {
        const auto symbols = data ? data->symbolsDictionary.get() : nullptr;
        selectedSymbol_ = symbols ? symbols->valueForKey(*selectedSymbolID_).value_or(nullptr) : nullptr;
        notifyPendingChange();
    }
    if (enterPressedWaitForUnfixedInstruments_ && data) {
        const auto byName = data->symbolByName.get();
        // The field's text is read now, not as it was when Enter was pressed, so the selection
        // matches what the user sees.
        const auto found = byName.find(textEdit->text().toStdString());
        if (found != byName.end() && found->second) {
            selectedSymbol_ = found->second;
            selectedSymbolID_ = found->second->symbolID();
            if (auto* host = delegate_.get()) {
                host->instrumentSelected(selectedSymbol_);
            }
            // The host has just been told, so the next reload must not report the same symbol
            // again.
            allowChangeSymbol_ = false;
            closeOwnPopover();
        }
    }
}

} // namespace quantelo
