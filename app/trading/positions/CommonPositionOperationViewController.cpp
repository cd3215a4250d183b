/*
 * Builds the window for acting on one open position: descriptive rows on top, the inherited order
 * form below, and a current price that is refreshed in place. Construction stores the position and
 * selects the builder's instrument; the widgets appear only when the view loads. Afterwards profit
 * updates and reconnections swap the held position for the cache's object, while quotes and trades
 * merely queue a validation on the main thread. Work queued for later captures a weak handle to a
 * liveness flag, because closing the window deletes it.
 */
#include "trading/positions/CommonPositionOperationViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "protocol/LocalizationUtils.h"
#include "theme/Colors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/quote/CenterInfoView.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quantelo {

namespace {

// QString::fromStdString decodes UTF-8, so the texts passed in must be UTF-8.
QString infoText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// The position must not be null: the info rows, the price text and the cache lookups dereference
// it unchecked.
CommonPositionOperationViewController::CommonPositionOperationViewController(
    const PanelContext& context, std::shared_ptr<const Position> position, std::string nibName,
    std::shared_ptr<MarketOperationsBuilder> builder, PositionDialogServices services, QWidget* parent)
    : MarketOperationViewController(context, std::move(builder), std::move(nibName), parent),
      position_(std::move(position)), services_(std::move(services)) {
    setWindowFlag(Qt::Dialog, true);
    // close() therefore leads to deletion, so the dialog must live on the heap and callers must
    // not keep a raw pointer past closing.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // The dialog's instrument is the position's from the start (none when
    // the data cache does not know it).
    const auto& order = this->builder();
    setSelectedSymbol(order && order->symbolID ? order->symbolInfo() : nullptr);
}

// Quotes are stopped in this destructor's body, while the overridden callbacks and alive_ still
// exist; members and the base part go only afterwards.
CommonPositionOperationViewController::~CommonPositionOperationViewController() { stopQuoteUpdates(); }

// Prefers the cache of the builder's environment and falls back to the panel context's. The result
// can still be null, so callers test it.
std::shared_ptr<const DataCache> CommonPositionOperationViewController::dataCache() const {
    const auto& order = builder();
    if (order) {
        if (auto cache = order->environment().dataCache()) {
            return cache;
        }
    }
    return panelContext().lookups.dataCache();
}

// Read anew at each formatting, so a changed app language shows in the next refreshed price. The
// creation date does not go through here and keeps the app's locale even with regional numbers
// off.
std::optional<std::string> CommonPositionOperationViewController::numberLocale() const {
    if (services_.disableRegionalFormattingNumbers) {
        return std::nullopt;
    }
    return std::string(AppLocale::current().code());
}

void CommonPositionOperationViewController::viewDidLoad() {
    MarketOperationViewController::viewDidLoad();
    // Comes before the rows are added, because addPositionInfoRows dereferences infoStackVeiw
    // without a check.
    setupInfoStack();
    addPositionInfoRows();
    mainStackView = new QWidget(this);
    mainLayout_ = new QVBoxLayout(mainStackView);
    mainLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->setSpacing(0);
    mainLayout_->addWidget(infoStackVeiw);
    mainLayout_->addWidget(makeSpacer(10));
    auto* formRow = new QHBoxLayout;
    formRow->setContentsMargins(20, 0, 20, 0);
    formRow->addWidget(marketOperationContainerView);
    mainLayout_->addLayout(formRow);
    // The stretch takes up surplus height, keeping the rows and the form together at the top.
    mainLayout_->addStretch(1);
    // Grows with the banner, a row switched on and the message line.
    QVBoxLayout* outer = makeDialogLayout();
    outer->addWidget(mainStackView);
    if (tradeButton) {
        tradeButton->setText(infoText(localized("screen.modifyOrder.modify")));
    }
    rebuildProperties(false);
}

// Called from viewDidLoad rather than the constructor, so a subclass override takes effect.
// Without an instrument it returns early and currentPriceInfoPart stays null, which
// updateCurrentPriceRow allows for.
void CommonPositionOperationViewController::addPositionInfoRows() {
    const Position& position = *position_;
    const auto& symbol = position.symbol();
    if (!symbol) {
        return;
    }
    const auto& order = builder();
    auto* layout = qobject_cast<QBoxLayout*>(infoStackVeiw->layout());
    if (layout) {
        layout->addWidget(makeSpacer(10));
    }
    Colors& colors = Colors::shared();
    addInfoRow(infoText(localized("screen.modifyOrder.number")), QString::number(position.positionID));
    std::string name = symbol->symbol();
    if (name.empty()) {
        name = symbol->fields().name;
    }
    addInfoRow(infoText(localized("screen.modifyOrder.instrument")), infoText(name));
    if (!symbol->fields().routeAppendix.empty() && symbol->route()) {
        addInfoRow(infoText(localized("screen.modifyOrder.route")), infoText(symbol->route()->name));
    }
    addInfoRow(infoText(localized("screen.modifyOrder.operation")),
               infoText(LocalizationUtils::positionSideText(position.operationType)),
               position.isBuy() ? colors.defaultTextColorBuy() : colors.defaultTextColorSell());
    if (position.leverageShort) {
        addInfoRow(infoText(localized("panel.positions.leverage")),
                   infoText(LocalizationUtils::leverageText(static_cast<double>(*position.leverageShort))));
    }
    // The builder's product type wins over the position's, and the general type gets no row. If
    // the instrument is unknown, forex serves only to word the text.
    const ProductType productType = order ? order->productType : position.productType;
    if (productType != ProductType::general) {
        const KXInstrumentType type =
            symbol->instrument() ? symbol->instrument()->type : KXInstrumentType::forex;
        addInfoRow(
            infoText(localized("panel.newOrderEntry.ProductType")),
            infoText(LocalizationUtils::productTypeText(static_cast<std::int64_t>(productType), type)));
    }
    // A quantity that cannot be shown comes back as an empty text or "NaN"; the row is then left
    // out.
    const std::string amount = position.amountText(false, numberLocale(), true);
    if (!amount.empty() && amount != "NaN") {
        addInfoRow(infoText(localized("screen.modifyOrder.amount")), infoText(amount));
    }
    const auto [priceText, priceColor] = currentPriceTextAndColor();
    // This row is kept because its label is rewritten later; the other rows are filled once and
    // not touched again here.
    currentPriceInfoPart =
        addInfoRow(infoText(localized("screen.modifyOrder.market_price")), priceText, priceColor);
    // A missing open price becomes NaN, so "no price" and "price is NaN" share one path and both
    // show "-".
    const double open = position.priceDouble().value_or(std::nan(""));
    const QString openText = std::isnan(open)
                                 ? QStringLiteral("-")
                                 : infoText(symbol->formatPrice(open, true, true, numberLocale(), true,
                                                                CurrencySymbolFormat::full));
    addInfoRow(infoText(localized("screen.modifyOrder.price")), openText);
    addInfoRow(
        infoText(localized("screen.modifyOrder.created")),
        infoText(FormatType::stringFromDate(position.createdDate, FormatType::DateFormat::yyyyMMddHHmmss,
                                            std::nullopt, FormatType::Style::none, FormatType::Style::none,
                                            std::string(AppLocale::current().code()))));
    if (layout) {
        layout->addStretch(1);
        layout->addWidget(makeSpacer(10));
    }
}

// Only the sign of the direction counts: 1 gives the positive colour, -1 the negative, and 0 or no
// direction the ordinary text colour. Without an instrument the text is empty but a colour is
// still returned.
std::pair<QString, QColor> CommonPositionOperationViewController::currentPriceTextAndColor() const {
    const Position& position = *position_;
    Colors& colors = Colors::shared();
    QString text;
    if (const auto& symbol = position.symbol()) {
        text = infoText(symbol->formatPrice(position.currentPrice, true, true, numberLocale(), true,
                                            CurrencySymbolFormat::full));
    }
    const std::int64_t direction = position.currentPriceDirection.value_or(0);
    const QColor color = direction > 0   ? colors.tablePositiveTextColor()
                         : direction < 0 ? colors.tableNegativeTextColor()
                                         : colors.textFieldTextColor();
    return {text, color};
}

// Keeps the present object when there is no cache, no entry or a null entry, so position_ never
// turns null here. The swap may free the old object: don't hold a reference into *position_ across
// this call.
void CommonPositionOperationViewController::followPosition() {
    const auto cache = dataCache();
    const auto found = cache ? cache->positionsDictionary.valueForKey(position_->positionID) : std::nullopt;
    if (found && *found) {
        position_ = *found;
    }
}

void CommonPositionOperationViewController::updateCurrentPriceRow() {
    // Each valuation republishes the position: the row shows the cache's
    // object now, of the session logged in now.
    followPosition();
    // Tested after followPosition, so the held position is renewed even when there is no row to
    // repaint.
    if (!currentPriceInfoPart) {
        return;
    }
    const auto [text, color] = currentPriceTextAndColor();
    QLabel* label = currentPriceInfoPart->rightLabel;
    label->setText(text);
    QPalette palette = label->palette();
    // QLabel paints its text with the WindowText role, so that is the one changed.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->update();
}

void CommonPositionOperationViewController::updateAfterReconnect() {
    // The base renews the subscriptions of the selected instrument.
    MarketOperationViewController::updateAfterReconnect();
    const auto cache = dataCache();
    const auto found = cache ? cache->positionsDictionary.valueForKey(position_->positionID) : std::nullopt;
    if (found && *found) {
        position_ = *found;
        return;
    }
    // Unlike followPosition, a miss ends the dialog here, and having no cache at all counts as a
    // miss.
    dismiss();
}

void CommonPositionOperationViewController::presentAsModalWindow(QWidget* presenter) {
    if (presenter) {
        // The flags are passed along because the one-argument setParent would clear the window
        // flags and embed the dialog in the presenter. Reparenting also hides the widget, so
        // show() has to follow.
        setParent(presenter->window(), windowFlags() | Qt::Dialog);
    }
    // Set before show(), since modality changed on a visible window has no effect until it is
    // hidden and shown again. The view is loaded before adjustSize so that there is content to
    // measure.
    setWindowModality(Qt::WindowModal);
    loadViewIfNeeded();
    adjustSize();
    show();
    const std::weak_ptr<bool> alive = alive_;
    MainQueue::async([alive, this] {
        if (alive.lock()) {
            raise();
            activateWindow();
        }
    });
}

void CommonPositionOperationViewController::dismiss() {
    if (dismissed_) {
        return;
    }
    // Set before close(), so a call arriving while the window is closing returns at once.
    dismissed_ = true;
    close();
}

void CommonPositionOperationViewController::runAlert(Alert& alert, std::function<void()> completion,
                                                     std::function<void()> cancel) {
    if (services_.presentAlert) {
        // The handlers are installed before the presenter gets the box, as it may answer
        // immediately. The box remains the caller's.
        alert.configureButtons(std::move(completion), std::move(cancel), {});
        services_.presentAlert(alert);
        return;
    }
    alert.show(this, std::move(completion), std::move(cancel));
}

// With no box, neither handler runs. On the services' path `alert` stays filled and owned by the
// caller, so only the other path empties it.
void CommonPositionOperationViewController::presentAlert(std::unique_ptr<Alert>& alert,
                                                         std::function<void()> completion,
                                                         std::function<void()> cancel) {
    if (!alert) {
        return;
    }
    if (services_.presentAlert) {
        runAlert(*alert, std::move(completion), std::move(cancel));
        return;
    }
    alert.release()->present(this, std::move(completion), std::move(cancel));
}

void CommonPositionOperationViewController::quoteUpdated(const QuoteSnapshot&, KXSubscriptionType) {
    scheduleLevel2Check();
}

void CommonPositionOperationViewController::tradeUpdated(const QuoteSnapshot&, KXSubscriptionType) {
    scheduleLevel2Check();
}

void CommonPositionOperationViewController::scheduleLevel2Check() {
    // Any queue: the check runs on the main thread while the dialog lives.
    const std::weak_ptr<bool> alive = alive_;
    // Calls are not merged: three ticks queue three checks. The flag is tested inside the queued
    // call, on the thread that also deletes the dialog, so the dialog cannot disappear between the
    // test and validate.
    MainQueue::async([alive, this] {
        if (alive.lock()) {
            validate(ValidationLevel::level2);
        }
    });
}

} // namespace quantelo
