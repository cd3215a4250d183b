/*
 * Runs the form that creates or edits an alert: a strip of quote values on top, property rows
 * below, then a button bar that gives way to an error text. The form and its row builder share one
 * AlortBuilder, so what a row writes is what the form checks and later sends. Notifications lead
 * to reloadForm or validateAlort, while quotes are queued to the main thread and end in
 * quoteArrived. Quote subscriptions exist only while the form is shown and follow the builder's
 * symbol. Confirming makes a model from the builder, hands it to the create or replace handler and
 * closes the window.
 */
#include "messages/alerts/AlortEntryViewController.h"

#include "accounts/Account.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/QLButton.h"
#include "controls/formatters/QuoteInfoMaker.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/AlortInfoWidget.h"
#include "platform/MainQueue.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace quantelo {

// The form's quotes, moved to the main thread; the form is held weakly.
class AlortEntryViewController::QuoteListener final : public IQuoteListener {
public:
    explicit QuoteListener(AlortEntryViewController* form) : form_(form) {}

    // Quotes and trades are treated alike: only the snapshot travels on, since the form needs
    // neither the subscription type nor the trade itself.
    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType) override { hop(quote); }
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage&) override { hop(quote); }

private:
    void hop(const QuoteSnapshot& quote) {
        QPointer<AlortEntryViewController> form = form_;
        MainQueue::async([form, quote] {
            if (form) {
                form->quoteArrived(quote);
            }
        });
    }

    // Read on the main thread only (the queued task copies it there).
    QPointer<AlortEntryViewController> form_;
};

// Localization keys, built once and returned by reference. Their order must match the cells in
// updateHeader (bid, ask, last, change, volume), as titles and values are paired by position.
const std::vector<std::string>& AlortEntryViewController::headerTitles() {
    static const std::vector<std::string> titles{"alort.symbolInfo.bid", "alort.symbolInfo.ask",
                                                 "alort.symbolInfo.last", "alort.symbolInfo.change",
                                                 "alort.symbolInfo.volume"};
    return titles;
}

// The order of construction matters. The row builder comes first and gets this form as its
// delegate, the widgets follow, and only then are rows built, because a build can call back into
// validateAlort, which touches the bar and the error field. Quotes are not subscribed here but in
// appear.
AlortEntryViewController::AlortEntryViewController(const PanelContext& context,
                                                   std::shared_ptr<AlortBuilder> builder,
                                                   AlortControllerType entryType, QWidget* parent)
    : QWidget(parent), context_(context), entryType_(entryType), alBuilder_(std::move(builder)) {
    setObjectName(QString::fromLatin1(registryName));
    dynPropertyBuilder_ =
        AlortDynBuilder::make(alBuilder_, [this](MarketOperationsBuilder order) { openOrderEntry(order); });
    dynPropertyBuilder_->setDelegate(this);
    quoteListener_ = std::make_shared<QuoteListener>(this);

    setAutoFillBackground(true);
    mainStackView_ = new QVBoxLayout(this);
    mainStackView_->setContentsMargins(0, 0, 0, 0);
    mainStackView_->setSpacing(0);

    alortTopWidget_ = new AlortInfoWidget(this);
    alortTopWidget_->setFixedHeight(52);
    mainStackView_->addWidget(alortTopWidget_);

    alortContainerView_ = new QWidget(this);
    auto* container = new QVBoxLayout(alortContainerView_);
    container->setContentsMargins(0, 0, 0, 0);
    tabViewController_ = new PropertyTabViewController(alortContainerView_);
    tabViewController_->type = ControllerType::tradingPanelType;
    tabViewController_->loadView();
    container->addWidget(tabViewController_);
    mainStackView_->addWidget(alortContainerView_, 1);

    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(12, 0, 12, 5);
    alortBottomView_ = new AlortButtonsView(bottom);
    alortBottomView_->setFixedHeight(40);
    alortBottomView_->setDelegate(this);
    const bool edit = entryType_ == AlortControllerType::edit;
    alortBottomView_->leftButton->setText(
        QString::fromStdString(localized(edit ? "alort.btn.apply" : "alort.btn.create")));
    alortBottomView_->leftButton->setAccessibleName(
        QString::fromLatin1(edit ? "alort.btn.applyAlertChB" : "alort.btn.createAlertChB"));
    alortBottomView_->rightButton->setText(QString::fromStdString(localized("alort.btn.cancel")));
    alortBottomView_->rightButton->setAccessibleName(QStringLiteral("alort.btn.cancelAlertChB"));
    bottomLayout->addWidget(alortBottomView_, 0, Qt::AlignHCenter);
    errorField_ = new QLabel(bottom);
    errorField_->setAlignment(Qt::AlignCenter);
    errorField_->setWordWrap(true);
    errorField_->setFixedHeight(50);
    errorField_->setAccessibleName(QStringLiteral("MarketOperationErrorField"));
    // Matches the initial empty error_: the bar is visible and the error field hidden. setError
    // acts on changes from this state, so the two must start in step.
    errorField_->setHidden(true);
    bottomLayout->addWidget(errorField_);
    mainStackView_->addWidget(bottom);
    // The rows may check the alert as they are built: after the bar.
    alertDynProperties_ = buildRows();
    tabViewController_->rebuildViews(alertDynProperties_);
    applyAppearance();
    // The form sets its own colours: a live switch of the theme sets them again.
    ThemeFollower::follow(*this, [this] { applyAppearance(); });
    updateHeader();

    // Observers are added last, so no notification reaches a half-built form. Alerts added or
    // removed elsewhere only repeat the check; a change of the quantity setting rebuilds the rows
    // too.
    const auto center = context_.notifications;
    observers_.push_back(observe(center, std::string(StoreNotification::alortAdd()),
                                 [this](const Notification&) { validateAlort(); }));
    observers_.push_back(observe(center, std::string(StoreNotification::alortRemove()),
                                 [this](const Notification&) { validateAlort(); }));
    observers_.push_back(observe(center, Settings::showQuantityDidChangedNotification(),
                                 [this](const Notification&) { reloadForm(); }));
    observers_.push_back(observe(center, OrderEntryViewController::addOrderChangedNotification,
                                 [this](const Notification& notification) { orderAdded(notification); }));
}

// Observers go first, so no notification arrives during teardown. disappear is called explicitly
// because a hide event sent from the QWidget destructor would no longer reach this class's
// hideEvent, and the subscriptions would remain.
AlortEntryViewController::~AlortEntryViewController() {
    observers_.clear();
    disappear();
}

std::string AlortEntryViewController::titleKey() const {
    return entryType_ == AlortControllerType::edit ? "panel.alort.edit.title" : "panel.alort.create.title";
}

DynPropertyList AlortEntryViewController::buildRows() {
    return entryType_ == AlortControllerType::edit ? dynPropertyBuilder_->buildEditDynProperties()
                                                   : dynPropertyBuilder_->buildDynProperties();
}

// Needs the error field and the button bar to exist. The importance colour is applied after the
// bar's own colours, so it is the one the left button ends up with.
void AlortEntryViewController::applyAppearance() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.windowsBackground());
    setPalette(palette);
    QPalette error = errorField_->palette();
    error.setColor(QPalette::WindowText, colors.ecErrorTextColor());
    errorField_->setPalette(error);
    alortBottomView_->applyColors();
    importanceChanged(alBuilder_->importance);
    // The Bid/Ask/Last strip paints its own background and texts.
    updateHeader();
}

// Spontaneous events come from the window system, for example when a minimised window is restored.
// They are ignored here and in hideEvent, so minimising does not drop and renew the subscriptions.
void AlortEntryViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        appear();
    }
}

void AlortEntryViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        disappear();
    }
}

// Safe to repeat: shown_ makes a second call do nothing, so one showing never subscribes twice.
// The flag is set before reloadForm, which moves subscriptions only for a shown form.
void AlortEntryViewController::appear() {
    if (shown_) {
        return;
    }
    shown_ = true;
    if (QWidget* shownWindow = window(); shownWindow != this) {
        shownWindow->setWindowTitle(QString::fromStdString(localized(titleKey())));
        shownWindow->setAccessibleName(QString::fromStdString(titleKey() + "_windowID"));
    }
    setWindowTitle(QString::fromStdString(localized(titleKey())));
    applyAppearance();
    validateAlort();
    if (alBuilder_->symbolID) {
        subscribe(*alBuilder_->symbolID);
    }
    // Recorded before reloadForm, which then finds the symbol unchanged and does not subscribe
    // again. If building the rows changes the symbol, reloadForm sees the difference and moves the
    // subscription.
    lastSubscribedSymbolID_ = alBuilder_->symbolID;
    reloadForm();
}

// Works from the symbol actually subscribed, not from the builder's present one, which may have
// changed since. Repeated calls do nothing, so both hideEvent and the destructor may call it.
void AlortEntryViewController::disappear() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    if (lastSubscribedSymbolID_) {
        unsubscribe(*lastSubscribedSymbolID_);
    }
    lastSubscribedSymbolID_.reset();
}

// Both levels feed the same listener. Each call must be matched by unsubscribe with the same
// symbol; lastSubscribedSymbolID_ keeps that pairing. Without a quote store nothing happens.
void AlortEntryViewController::subscribe(const SymbolID& symbolID) {
    if (const auto quotes = context_.quotes) {
        quotes->subscribe(KXSubscriptionType::quoteLevel1, symbolID, quoteListener_);
        quotes->subscribe(KXSubscriptionType::quoteLevel3, symbolID, quoteListener_);
    }
}

void AlortEntryViewController::unsubscribe(const SymbolID& symbolID) {
    if (const auto quotes = context_.quotes) {
        quotes->unsubscribe(KXSubscriptionType::quoteLevel1, symbolID, quoteListener_);
        quotes->unsubscribe(KXSubscriptionType::quoteLevel3, symbolID, quoteListener_);
        quotes->scheduleSubscriptionUpdate();
    }
}

// Rebuilds the rows from the builder, then brings the subscription in line with its symbol. The
// comparison comes after buildRows because a build may change the builder. Each path ends in
// validateAlort, so the error shown belongs to the new rows.
void AlortEntryViewController::reloadForm() {
    updateHeader();
    alertDynProperties_ = buildRows();
    if (tabViewController_) {
        tabViewController_->rebuildViews(alertDynProperties_);
    }
    const std::optional<SymbolID>& current = alBuilder_->symbolID;
    // Two empty symbols also count as equal. A hidden form leaves its subscriptions alone; appear
    // makes them when it is shown.
    if (current == lastSubscribedSymbolID_ || !shown_) {
        validateAlort();
        return;
    }
    if (current) {
        if (const auto symbol = context_.lookups.symbol(*current)) {
            // The new instrument's values at once, not at its next quote.
            const QuoteSnapshot quote = symbol->quote();
            // Queued rather than called directly: quoteArrived can itself call reloadForm, which
            // would then run inside this one before the subscription has moved. The form may be
            // gone by then, hence the weak pointer.
            QPointer<AlortEntryViewController> self(this);
            MainQueue::async([self, quote] {
                if (self) {
                    self->quoteArrived(quote);
                }
            });
        }
    }
    // Going from symbol A to B releases A, clears the record, then subscribes B and records it.
    // With no new symbol the record stays empty, so disappear has nothing to release.
    if (lastSubscribedSymbolID_) {
        unsubscribe(*lastSubscribedSymbolID_);
    }
    lastSubscribedSymbolID_.reset();
    if (current) {
        subscribe(*current);
        lastSubscribedSymbolID_ = current;
    }
    validateAlort();
}

void AlortEntryViewController::updateHeader() {
    // Clears the old values first, so that without a symbol or an account the strip shows titles
    // alone and not the previous instrument's numbers.
    alortTopWidget_->update(headerTitles(), std::nullopt);
    const auto symbol = alBuilder_->symbolID ? context_.lookups.symbol(*alBuilder_->symbolID) : nullptr;
    const auto account = context_.lookups.account(alBuilder_->accountID);
    if (!symbol || !account) {
        return;
    }
    QuoteInfoMaker maker;
    const SessionLookups lookups = context_.lookups;
    // Captures a copy of the lookups instead of the form, so the callback does not depend on the
    // form's lifetime.
    maker.dataCache = [lookups]() -> std::shared_ptr<const DataCache> { return lookups.dataCache(); };
    maker.wording = lookups.localization;
    const std::vector<AlortInfoWidget::Cell> cells{
        maker.bid(*symbol, account->accountID), maker.ask(*symbol, account->accountID), maker.last(*symbol),
        maker.change(*symbol, account->accountID), maker.volume(*symbol)};
    alortTopWidget_->update(headerTitles(), cells);
}

// Tells whether the quote has a usable number for the alert's type: NaN and infinity count as
// none, and so does an absent change. Bid, ask and change are taken for the given account; last
// and volume are not.
bool AlortEntryViewController::hasQuoteValue(AlortType type, const Quote& quote, std::int64_t accountID) {
    switch (type) {
    case AlortType::ask: return std::isfinite(quote.askForAccount(accountID));
    case AlortType::bid: return std::isfinite(quote.bidForAccount(accountID));
    case AlortType::last: return std::isfinite(quote.lastPrice());
    case AlortType::change: {
        const auto change = quote.change(accountID);
        return change && std::isfinite(*change);
    }
    case AlortType::volume: return std::isfinite(quote.volumeTotal);
    }
    return false;
}

void AlortEntryViewController::quoteArrived(const QuoteSnapshot& quote) {
    if (!quote || !alBuilder_->symbolID) {
        return;
    }
    const auto account = context_.lookups.account(alBuilder_->accountID);
    const auto symbol = quote->symbol();
    // Drops quotes for another instrument. One for A still queued when the user switches to B ends
    // here, so it cannot fill in B's value.
    if (!account || !symbol || symbol->symbolID().tradableID() != alBuilder_->symbolID->tradableID()) {
        return;
    }
    updateHeader();
    // Happens once per request: with type bid and a NaN bid the flag stays set and the next quote
    // tries again. The flag is cleared only after the reload, so it is still set while the rows
    // are built. Later quotes then refresh just the strip and leave the value alone.
    if (alBuilder_->needUpdatePriceToCurrentPrice &&
        hasQuoteValue(alBuilder_->type, *quote, account->accountID)) {
        reloadForm();
        alBuilder_->needUpdatePriceToCurrentPrice = false;
    }
}

// Checks in order of dependency and reports only the first problem: account, then symbol, then the
// validator's rules, which need both. When the builder yields no model, the error state is left as
// it was.
void AlortEntryViewController::validateAlort() {
    if (!context_.lookups.account(alBuilder_->accountID)) {
        setError(localized("alert_incorrect_account"));
        return;
    }
    const auto symbol = alBuilder_->symbolID ? context_.lookups.symbol(*alBuilder_->symbolID) : nullptr;
    if (!symbol) {
        setError(localized("alert_incorrect_symbol"));
        return;
    }
    const std::optional<AlortModel> model = alBuilder_->makeAlortModel();
    if (!model) {
        return;
    }
    setError(Validator::checkAlort(*TradingContext::of(symbol.get()), *model, symbol->instrument().get()));
}

// Shows either the button bar or the error text, never both. An empty text counts as no error.
// commitAlort does not repeat the check, so hiding the bar is what keeps an alert with a displayed
// error from being sent.
void AlortEntryViewController::setError(std::optional<std::string> error) {
    if (error && error->empty()) {
        error.reset();
    }
    const std::optional<std::string> previous = std::move(error_);
    error_ = std::move(error);
    if (error_) {
        // Validation runs after every rebuild, so an unchanged message leaves the widgets
        // untouched.
        if (error_ == previous) {
            return;
        }
        alortBottomView_->setHidden(true);
        errorField_->setHidden(false);
        errorField_->setText(QString::fromStdString(*error_));
    } else if (previous) {
        alortBottomView_->setHidden(false);
        errorField_->setHidden(true);
    }
}

// Called by the row builder when the user picks an importance, and by applyAppearance. The title
// colour is derived from the background, and the highlight is the same colour at 70% opacity.
// These are plain fields, so update() has to request the repaint.
void AlortEntryViewController::importanceChanged(AlortImportance importance) {
    QLButton* button = alortBottomView_->leftButton;
    const QColor colour = AlortDynBuilder::importanceColor(importance);
    button->backgroundColor = colour;
    button->buttonTextColor = AlortButtonsView::titleColorOn(colour);
    QColor highlighted = colour;
    highlighted.setAlphaF(0.7F);
    button->highlightedBackgroundColor = highlighted;
    button->update();
}

void AlortEntryViewController::commitAlort() {
    // One request per window, however fast the presses come.
    if (committed_) {
        return;
    }
    const std::optional<AlortModel> model = alBuilder_->makeAlortModel();
    if (!model) {
        return;
    }
    // Set only once a model exists, so a press that yields none leaves the button usable. From
    // here on further presses return early.
    committed_ = true;
    alortBottomView_->leftButton->setEnabled(false);
    if (entryType_ == AlortControllerType::edit) {
        if (context_.alorts.replace) {
            context_.alorts.replace(*model);
        }
    } else if (context_.alorts.create) {
        context_.alorts.create(*model);
    }
    window()->close();
}

void AlortEntryViewController::rightButtonClicked() { window()->close(); }

void AlortEntryViewController::orderAdded(const Notification& notification) {
    const auto* order = notification.objectAs<std::shared_ptr<const Order>>();
    if (!order || !*order) {
        return;
    }
    // Only the order of the entry this form opened: another form's, or a
    // plain order entry's, is not this alert's.
    const auto* sender =
        notification.userInfoValue<const QObject*>(OrderEntryViewController::addOrderSenderKey);
    // The weak pointer is empty once the entry is destroyed, so a notification arriving after that
    // is ignored as well.
    if (!sender || !orderEntry_ || *sender != orderEntry_.data()) {
        return;
    }
    // The notified order is shared and const, so the alert stores its own copy and changes the
    // panel ID only there.
    Order stored = **order;
    stored.clientPanelID = KXPanelId::mac_Alort;
    alBuilder_->orderParametrs = std::move(stored);
    // The order must already be in the builder, as the default message is made anew from it. The
    // reload then rebuilds the rows with both.
    dynPropertyBuilder_->updateMessage();
    reloadForm();
}

// The entry works on a separate builder. Its result comes back only through the notification
// handled in orderAdded.
void AlortEntryViewController::openOrderEntry(const MarketOperationsBuilder& builder) {
    auto shared = std::make_shared<MarketOperationsBuilder>(MarketOperationsBuilder::initCopy(builder));
    auto* panel = new OrderEntryViewController(context_, std::move(shared),
                                               OrderEntryViewController::servicesOf(context_));
    panel->displayStyle = OrderEntryViewController::DisplayStyle::dialog;
    // Its rows and buttons are made before it shows.
    panel->loadViewIfNeeded();
    // Remembered before the dialog is shown, so that orderAdded can recognise this entry as the
    // sender.
    orderEntry_ = panel;
    presentAsModalWindow(panel, this);
}

// Wraps the content in a dialog and returns at once, as show() does not block. The layout makes
// the dialog the content's parent, and the dialog deletes itself on close, so the content goes
// with it and callers must not delete either.
QDialog* AlortEntryViewController::presentAsModalWindow(QWidget* content, QWidget* presenter, bool modal) {
    auto* dialog = new QDialog(presenter ? presenter->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before show(), since modality does not change for a visible window. A modal dialog
    // blocks only the presenter's window, or the whole application when there is no presenter.
    dialog->setWindowModality(!modal ? Qt::NonModal : (presenter ? Qt::WindowModal : Qt::ApplicationModal));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The title is copied once, so the content needs its title before this call.
    dialog->setWindowTitle(content->windowTitle());
    dialog->adjustSize();
    dialog->show();
    return dialog;
}

// Returns null without a presenter. Otherwise the returned form belongs to its dialog and is
// destroyed after closing, so a caller that keeps the pointer should hold it weakly.
AlortEntryViewController* openAlortEditor(const PanelContext& context, std::shared_ptr<AlortBuilder> builder,
                                          AlortEntryViewController::AlortControllerType type,
                                          QWidget* presenter) {
    if (!presenter) {
        return nullptr;
    }
    auto* form = new AlortEntryViewController(context, std::move(builder), type);
    form->setWindowTitle(QString::fromStdString(localized(form->titleKey())));
    AlortEntryViewController::presentAsModalWindow(form, presenter);
    return form;
}

} // namespace quantelo
