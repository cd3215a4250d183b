/*
 * Ties the open state of the data-source widget to the quote subscriptions made for the owning
 * panel. Control comes in through toggleWidget on a click and panelSymbolChanged on a new
 * instrument: both give up a set held for another symbol, then subscribe or unsubscribe according
 * to displayWidget(). lastSymbolID_ records the symbol whose set is held, and both subscribe and
 * unsubscribe rely on it to avoid duplicate or stray requests. The panel is reached through a weak
 * delegate, which the methods that need it test first. Subclasses supply the parts and extend
 * setDisplayWidget to show them and report their size.
 */
#include "controls/datasource/DataSourceParentView.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "theme/Colors.h"
#include "trading/Validator.h"

namespace quantelo {

namespace {

QString hostText(const char* key) { return QString::fromStdString(localized(key)); }

constexpr KXSubscriptionType kHostLevel1 = KXSubscriptionType::quoteLevel1;
constexpr KXSubscriptionType kHostLevel3 = KXSubscriptionType::quoteLevel3;

} // namespace

DataSourceParentView::DataSourceParentView(QWidget* parent) : QWidget(parent) {}

DataSourceParentView::~DataSourceParentView() = default;

void DataSourceParentView::setDelegate(QObject* delegate) {
    delegate_.reset(delegate);
    // A new panel hears the current size again.
    reportedSize_.reset();
    reportedHeight_.reset();
}

// Nothing is recorded without a delegate, so a size computed before one is set still gets reported
// later. An empty reportedSize_ equals no size, which makes the first report go through.
void DataSourceParentView::reportSize(double width, double height) {
    const QSizeF size(width, height);
    DataSourceParentViewDelegate* owner = delegate();
    if (owner == nullptr || reportedSize_ == size) {
        return;
    }
    // Stored before the call: if the panel's answer leads back here with the same size, the test
    // above ends it instead of looping.
    reportedSize_ = size;
    owner->widgetSizeChanged(width, height);
}

// Works as reportSize does, with its own memory: reporting 90 twice calls the panel once, and a
// following 24 calls it again.
void DataSourceParentView::reportHeight(double height) {
    DataSourceParentViewDelegate* owner = delegate();
    if (owner == nullptr || reportedHeight_ == height) {
        return;
    }
    reportedHeight_ = height;
    owner->widgetHeightChanged(height);
}

void DataSourceParentView::setServices(DataSourceServices services) {
    services_ = std::move(services);
    // The kept symbol was read through the previous services, so it is dropped and looked up
    // afresh at the next quote.
    quotedSymbol_.forget();
    if (widgetVw_) {
        widgetVw_->services = services_;
    }
}

// Each missing link, from the delegate to the symbol's instrument, answers false. The instrument
// is tested before it is dereferenced for the product check. A true answer does not yet mean the
// arrow is enabled: refresh also asks the Validator.
bool DataSourceParentView::isDataSourceAvailable() const {
    DataSourceParentViewDelegate* owner = delegate();
    if (owner == nullptr) {
        return false;
    }
    const std::optional<SymbolID> current = owner->currentSymbolID();
    if (!current) {
        return false;
    }
    const std::shared_ptr<const SymbolInfo> symbol = services_.symbol(*current);
    if (!symbol || !symbol->instrument()) {
        return false;
    }
    return services_.productAllowsDataSource(*symbol->instrument());
}

// Subclasses call this before their own work, since the tool tip and their layout read the new
// state through displayWidget().
void DataSourceParentView::setDisplayWidget(bool display) {
    displayWidget_ = display;
    updateOpenArrowToolTip();
}

void DataSourceParentView::setupOpenArrowButton() {
    if (!openArrowBtn_) {
        return;
    }
    setButtonToolTip(*openArrowBtn_, hostText("dsw.tooltip.show"));
    openArrowBtn_->setText(hostText("dsw.title.dataSource"));
    openArrowBtn_->buttonStyle = ButtonHoveredStyle::simple;
    openArrowBtn_->disabledTintColor = Colors::shared().darkGrayColor3();
    openArrowBtn_->enabledTintColor = QColor(Qt::white);
    openArrowBtn_->buttonTextColor = Qt::white;
    openArrowBtn_->hasBorder = false;
    // The unique connection lets this method run again on the same button; with two connections
    // one click would toggle twice and leave the widget as it was.
    connect(openArrowBtn_, &QAbstractButton::clicked, this, &DataSourceParentView::toggleWidget,
            Qt::UniqueConnection);
    openArrowBtn_->setAccessibleName(QStringLiteral("dswOpenBtn"));
}

// A given text wins over the open state, which is how refresh puts a refusal on the disabled
// arrow. Called without one, it returns to the show or hide text.
void DataSourceParentView::updateOpenArrowToolTip(const std::optional<QString>& toolTip) {
    if (!openArrowBtn_) {
        return;
    }
    if (toolTip) {
        setButtonToolTip(*openArrowBtn_, *toolTip);
    } else {
        setButtonToolTip(*openArrowBtn_, hostText(displayWidget() ? "dsw.tooltip.hide" : "dsw.tooltip.show"));
    }
}

void DataSourceParentView::updateWidget(const SymbolID& symbolID) {
    if (widgetVw_) {
        widgetVw_->updateData(quotedSymbol(symbolID));
    }
}

// Brings the host in line with the panel's current symbol in two stages: first whether the data
// source is offered at all, which decides visibility, then whether it is refused for this symbol,
// which only disables the arrow. Either negative answer closes the widget and gives up the held
// subscriptions.
void DataSourceParentView::refresh() {
    DataSourceParentViewDelegate* owner = delegate();
    if (owner == nullptr) {
        return;
    }
    const std::optional<SymbolID> current = owner->currentSymbolID();
    if (!current) {
        return;
    }
    const std::shared_ptr<const SymbolInfo> symbol = services_.symbol(*current);
    if (!symbol) {
        return;
    }
    const bool available = isDataSourceAvailable();
    setHidden(!available);
    if (!available) {
        // Virtual, so the subclass also hides its widget and reports the smaller size.
        setDisplayWidget(false);
        unsubscribe(lastSymbolID_);
        return;
    }
    if (const auto refusal = Validator::dataSourceRefusal(*symbol)) {
        setDisplayWidget(false);
        unsubscribe(lastSymbolID_);
        if (openArrowBtn_) {
            openArrowBtn_->setEnabled(false);
            // Has to come after setDisplayWidget(false), which puts the plain show text on the
            // button and would overwrite the refusal.
            updateOpenArrowToolTip(QString::fromStdString(*refusal));
        }
        return;
    }
    if (openArrowBtn_) {
        // Undoes the disabling left by an earlier symbol that was refused.
        openArrowBtn_->setEnabled(true);
    }
    updateOpenArrowToolTip();
}

// Moving from symbol A to B gives up A's set, requests level 1 and then level 3 for B and records
// B; a second call for B returns before sending anything. Without a listener nothing changes,
// lastSymbolID_ included.
void DataSourceParentView::subscribe(const std::optional<SymbolID>& symbolID) {
    DataSourceParentViewDelegate* owner = delegate();
    const std::shared_ptr<IQuoteListener> listener = owner ? owner->dataSourceQuoteListener() : nullptr;
    if (!listener) {
        return;
    }
    // One set at a time: another symbol's subscriptions go first, even when
    // the panel did not give them up itself.
    if (lastSymbolID_ && (!symbolID || *lastSymbolID_ != *symbolID)) {
        unsubscribe(lastSymbolID_);
    }
    if (!symbolID) {
        lastSymbolID_.reset();
        return;
    }
    const std::shared_ptr<const SymbolInfo> symbol = services_.symbol(*symbolID);
    const std::optional<SymbolID> dataSource = symbol ? symbol->dataSourceSymbolID() : std::nullopt;
    if (!dataSource || !services_.quotes) {
        // Nothing to subscribe: a pair without a data source would ask for id 0.
        lastSymbolID_.reset();
        return;
    }
    // Another symbol's set was dropped above, so an equal id here means that the set is already
    // held and must not be requested twice.
    if (lastSymbolID_ == symbolID) {
        return;
    }
    services_.quotes->subscribe(kHostLevel1, *symbolID, *dataSource, listener);
    services_.quotes->subscribe(kHostLevel3, *symbolID, *dataSource, listener);
    // Recorded only after both requests, and used by unsubscribe to recognise the set it may give
    // up.
    lastSymbolID_ = symbolID;
}

void DataSourceParentView::unsubscribe(const std::optional<SymbolID>& symbolID) {
    DataSourceParentViewDelegate* owner = delegate();
    const std::shared_ptr<IQuoteListener> listener = owner ? owner->dataSourceQuoteListener() : nullptr;
    if (!listener) {
        return;
    }
    // Only the set the host holds is given up: a symbol it never subscribed
    // sends nothing.
    if (symbolID && lastSymbolID_ && *symbolID == *lastSymbolID_) {
        const std::shared_ptr<const SymbolInfo> symbol = services_.symbol(*symbolID);
        const std::optional<SymbolID> dataSource = symbol ? symbol->dataSourceSymbolID() : std::nullopt;
        // An instrument that is its own data source has nothing to give up.
        if (dataSource && *dataSource != *symbolID && services_.quotes) {
            services_.quotes->unsubscribe(kHostLevel1, *symbolID, *dataSource, listener);
            services_.quotes->unsubscribe(kHostLevel3, *symbolID, *dataSource, listener);
        }
    }
    // Must stay the last step: callers pass lastSymbolID_ itself by reference, so clearing it
    // earlier would empty symbolID too. It is cleared whether or not anything was sent.
    lastSymbolID_.reset();
}

// Without a current symbol a click changes nothing. The state is flipped first, and the steps
// after it read the new value to choose between subscribing and unsubscribing.
void DataSourceParentView::toggleWidget() {
    DataSourceParentViewDelegate* owner = delegate();
    const std::optional<SymbolID> current = owner ? owner->currentSymbolID() : std::nullopt;
    if (!current) {
        return;
    }
    setDisplayWidget(!displayWidget());
    if (widgetVw_) {
        widgetVw_->updateTexts();
    }
    if (!(lastSymbolID_ && *lastSymbolID_ == *current)) {
        // Another symbol's set goes first by its own id; unsubscribe(current) further down would
        // clear lastSymbolID_ without sending anything for that symbol.
        unsubscribe(lastSymbolID_);
    }
    if (isDataSourceAvailable()) {
        if (displayWidget()) {
            subscribe(current);
        } else {
            unsubscribe(current);
        }
    }
    if (displayWidget()) {
        // Fills the freshly opened widget from the symbol at hand instead of waiting for the next
        // quote.
        updateWidget(*current);
    }
}

void DataSourceParentView::updateWidgetOnMain(QPointer<DataSourceParentView> host, const SymbolID& symbolID) {
    // The id is captured by copy because the caller's reference may be gone when the task runs.
    // The host is tested inside the task, on the main thread, as it can be destroyed while the
    // task waits.
    MainQueue::async([host = std::move(host), symbolID] {
        if (host) {
            host->updateWidget(symbolID);
        }
    });
}

// With A held, the widget open and B arriving, A is given up, B subscribed and the host refreshed.
// If A arrives again its set is kept, and subscribe returns early.
void DataSourceParentView::panelSymbolChanged(const std::optional<SymbolID>& symbolID) {
    if (widgetVw_) {
        widgetVw_->updateTexts();
    }
    if (!(lastSymbolID_ && symbolID && *lastSymbolID_ == *symbolID)) {
        unsubscribe(lastSymbolID_);
    }
    if (symbolID && isDataSourceAvailable()) {
        if (displayWidget()) {
            subscribe(symbolID);
        } else {
            unsubscribe(symbolID);
        }
    }
    // Runs last, so if the new symbol turns out to be refused, refresh closes the widget and gives
    // up the subscription just made.
    refresh();
}

} // namespace quantelo
