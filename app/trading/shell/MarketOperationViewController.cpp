/*
 * Gives the order forms their common frame: a column holding the property table, then the trade
 * button, an error box and a message line, with hooks the concrete forms override. The constructor
 * makes only the container and the form builder; the table arrives in viewDidLoad, while the
 * button and the banner wait for the concrete form to ask for them. Requests from the rows come
 * back through Relay to the virtual methods. Check results go through setError, which swaps button
 * and error box, while refusals go to setMessageLine. Both depend on whether the banner says the
 * session is live.
 */
#include "trading/shell/MarketOperationViewController.h"

#include "controls/buttons/DoubleClickGuard.h"
#include "controls/buttons/QLTradeButton.h"
#include "platform/QueueAffinity.h"
#include "properties/model/DynFocusProtocol.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/NotLiveBanner.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/quote/CenterInfoView.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <climits>
#include <memory>
#include <utility>

namespace quantelo {

// Hands the rows' requests to the form while it lives: the form builder
// holds its delegate weakly, and a panel is no shared object.
class MarketOperationViewController::Relay : public MainDynBuilderDelegate {
public:
    explicit Relay(MarketOperationViewController* form) : form_(form) {}
    void rebuildProperties(bool resetPrices) override {
        if (form_) {
            form_->rebuildProperties(resetPrices);
        }
    }
    void updateMarginInfo() override {
        if (form_) {
            form_->updateMarginInfo();
        }
    }
    void validate(ValidationLevel level) override {
        if (form_) {
            form_->validate(level);
        }
    }
    void updateRiskInfo() override {
        if (form_) {
            form_->updateRiskInfo();
        }
    }
    void calculatorToggled() override {
        if (form_) {
            form_->calculatorToggled();
        }
    }

private:
    // Turns null when the form is destroyed, so a request that still reaches the relay afterwards
    // does nothing.
    QPointer<MarketOperationViewController> form_;
};

MarketOperationViewController::MarketOperationViewController(const PanelContext& context,
                                                             std::shared_ptr<MarketOperationsBuilder> builder,
                                                             std::optional<std::string> nibName,
                                                             QWidget* parent)
    : BaseViewController(context, parent, std::move(nibName)), center_(context.notifications),
      relay_(std::make_shared<Relay>(this)),
      dpBuilder_(std::make_shared<MainDynBuilder>(std::move(builder), Qt::Horizontal,
                                                  MainDynBuilderPanel::marketOperation)) {
    // The relay_ member is what keeps the delegate alive; with the builder's weak hold alone it
    // would expire as soon as the constructor ended.
    dpBuilder_->setDelegate(relay_);
    marketOperationContainerView = new QWidget(this);
    containerLayout_ = new QVBoxLayout(marketOperationContainerView);
    containerLayout_->setContentsMargins(0, 0, 0, 0);
    containerLayout_->setSpacing(4);
}

MarketOperationViewController::~MarketOperationViewController() { stopObserving(); }

// Can be null, as rebuildProperties allows for. The reference belongs to the form builder, so copy
// the pointer to keep the order beyond the form.
const std::shared_ptr<MarketOperationsBuilder>& MarketOperationViewController::builder() const {
    return dpBuilder_->marketOperationsBuilder();
}

std::vector<KXSubscriptionType> MarketOperationViewController::subscriptionTypes() const {
    return {KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel3};
}

void MarketOperationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tabViewController = new PropertyTabViewController(marketOperationContainerView);
    tabViewController->type = ControllerType::tradingPanelType;
    tabViewController->loadView();
    // Called here and not in the constructor because it is virtual: during construction the
    // concrete form's override would not run yet.
    buildProperties();
    tabViewController->rebuildViews(marketOperationsDynProperties);
    // Index 0 puts the table above whatever the container already holds, such as a trade button
    // set up earlier. A banner meant to stand above the rows therefore has to be inserted after
    // this.
    containerLayout_->insertWidget(0, tabViewController);
}

void MarketOperationViewController::applyInfoBackground() {
    if (infoStackVeiw) {
        QPalette palette = infoStackVeiw->palette();
        palette.setColor(QPalette::Window, Colors::shared().marketOperationInfoBackground());
        infoStackVeiw->setPalette(palette);
        // A plain child widget does not paint its palette's window colour unless this is on.
        infoStackVeiw->setAutoFillBackground(true);
    }
}

// Makes the stack a child of the form but puts it in no layout. addInfoRow calls it on first use;
// a second call would point both members at a new, empty stack.
void MarketOperationViewController::setupInfoStack() {
    infoStackVeiw = new QWidget(this);
    infoLayout_ = new QVBoxLayout(infoStackVeiw);
    infoLayout_->setContentsMargins(0, 0, 0, 0);
    infoLayout_->setSpacing(0);
    infoLayout_->setAlignment(Qt::AlignTop);
}

// The row belongs to the stack, so the caller may keep the pointer to change the texts but must
// not delete it. With rows fixed at 18 and no spacing, five of them take 90.
CenterInfoView* MarketOperationViewController::addInfoRow(const QString& left, const QString& right,
                                                          const std::optional<QColor>& rightColor) {
    if (!infoStackVeiw) {
        setupInfoStack();
    }
    auto* row = new CenterInfoView(QRect(0, 0, 100, 18), infoStackVeiw);
    row->leftLabel->setText(left);
    row->rightLabel->setText(right);
    if (rightColor) {
        QPalette palette = row->rightLabel->palette();
        palette.setColor(QPalette::WindowText, *rightColor);
        row->rightLabel->setPalette(palette);
    }
    row->setFixedHeight(18);
    infoLayout_->addWidget(row);
    return row;
}

void MarketOperationViewController::setupTradeButton() {
    tradeButton = new QLTradeButton(marketOperationContainerView);
    tradeButton->setObjectName(QStringLiteral("MarketOperationTradeBtn"));
    tradeButton->setAccessibleName(QStringLiteral("MarketOperationTradeBtn"));
    tradeButton->setFixedHeight(20);
    // The button stays clickable while drawn disabled, so a press still arrives here and
    // tellsNotLive can give the reason instead of sending.
    connect(tradeButton, &QAbstractButton::clicked, this, [this] {
        if (!tellsNotLive()) {
            onClickTradeButton();
        }
    });
    // A plain Qt button emits clicked twice on a double click, and each would reach
    // onClickTradeButton.
    DoubleClickGuard::install(tradeButton);
    containerLayout_->addWidget(tradeButton);

    errorBox = new QLabel(marketOperationContainerView);
    errorBox->setObjectName(QStringLiteral("MarketOperationErrorField"));
    errorBox->setAccessibleName(QStringLiteral("MarketOperationErrorField"));
    errorBox->setAlignment(Qt::AlignCenter);
    errorBox->setWordWrap(true);
    errorBox->setTextInteractionFlags(Qt::NoTextInteraction);
    // Both lines take the error colour of the theme in force, after a switch too.
    ThemeFollower::keepColor(*errorBox, QPalette::WindowText, ColorEntry::ecErrorTextColor);
    errorBox->setHidden(true);
    containerLayout_->addWidget(errorBox);

    messageLine = new QLabel(marketOperationContainerView);
    messageLine->setObjectName(QStringLiteral("MarketOperationMessageLine"));
    messageLine->setAccessibleName(QStringLiteral("MarketOperationMessageLine"));
    messageLine->setAlignment(Qt::AlignCenter);
    messageLine->setWordWrap(true);
    ThemeFollower::keepColor(*messageLine, QPalette::WindowText, ColorEntry::ecErrorTextColor);
    messageLine->setHidden(true);
    containerLayout_->addWidget(messageLine);

    // An error set before the views existed is dropped: the button shows.
    error_.reset();
    // error_ was cleared directly, without errorDidChange, so the button's visibility has to be
    // set here.
    tradeButton->setHidden(false);
}

// Without a layout the banner goes to the top of the container and `at` is ignored. Once a banner
// exists, further calls do nothing.
void MarketOperationViewController::addNotLiveBanner(QBoxLayout* into, int at) {
    assertOnMainThread();
    if (into == nullptr) {
        into = containerLayout_;
        at = 0;
    }
    if (notLiveBanner != nullptr || into == nullptr) {
        return;
    }
    notLiveBanner = new NotLiveBanner(panelContext(), into->parentWidget());
    into->insertWidget(at, notLiveBanner);
    // The first call only sets the starting state: the flag goes from false to true and
    // notLiveChanged is skipped. Later calls find it true and run the hook. The flag is shared so
    // that copies of the handler agree on it.
    notLiveBanner->follow([this, followed = std::make_shared<bool>(false)](bool notLive) {
        const bool change = std::exchange(*followed, true);
        if (notLive) {
            // The button back in its place, if a check had hidden it.
            setError(std::nullopt);
        }
        if (tradeButton) {
            tradeButton->setDrawnDisabled(notLive);
        }
        // Live again, the reason a press gave no longer holds.
        if (const auto line = messageLineText(); !notLive && line && NotLiveBanner::isNoOrderText(*line)) {
            // Other texts, such as a server's refusal, stay on the line.
            setMessageLine(std::nullopt);
        }
        if (change) {
            notLiveChanged(notLive);
        }
    });
}

// A form without a banner counts as live.
bool MarketOperationViewController::isNotLive() const {
    return notLiveBanner != nullptr && notLiveBanner->isNotLive();
}

bool MarketOperationViewController::tellsNotLive() {
    if (!isNotLive()) {
        return false;
    }
    setMessageLine(notLiveBanner->noOrderTextNow());
    return true;
}

// False means the form has no line to show the text on, so the caller has to tell it elsewhere.
bool MarketOperationViewController::tellTradeRefusal(const std::string& text) {
    if (!messageLine) {
        return false;
    }
    setMessageLine(text);
    return true;
}

void MarketOperationViewController::notLiveChanged(bool notLive) {
    // Errors found while not live were dropped by setError, so the checks must run again to bring
    // them back. Level2 comes last because it keeps an error that level1 reported.
    if (!notLive) {
        validate(ValidationLevel::level0);
        validate(ValidationLevel::level1);
        validate(ValidationLevel::level2);
    }
}

// The spacer has no parent: the caller owns it until it is added to a layout.
QWidget* MarketOperationViewController::makeSpacer(int height) {
    auto* spacer = new QWidget;
    spacer->resize(10, 10);
    spacer->setFixedHeight(height);
    return spacer;
}

QVBoxLayout* MarketOperationViewController::makeDialogLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

void MarketOperationViewController::setError(std::optional<std::string> error) {
    if (error && isNotLive()) {
        error.reset();
    }
    // The old value is kept so that errorDidChange can tell a new error from a repeated one; it
    // reads the new value from error_, which must be set first.
    std::optional<std::string> old = std::move(error_);
    error_ = std::move(error);
    errorDidChange(old);
}

std::optional<std::string> MarketOperationViewController::messageLineText() const {
    // Asks isHidden, not isVisible, so a text counts even while the form itself is off screen.
    if (!messageLine || messageLine->isHidden()) {
        return std::nullopt;
    }
    return messageLine->text().toStdString();
}

void MarketOperationViewController::setMessageLine(std::optional<std::string> text) {
    if (!messageLine) {
        return;
    }
    messageLine->setText(text ? QString::fromStdString(*text) : QString());
    // An empty text hides the line just as none does.
    messageLine->setHidden(!text || text->empty());
}

// From none to "A" the box replaces the button; "A" again changes nothing; "A" to "B" replaces the
// text and measures again; "B" to none brings the button back.
void MarketOperationViewController::errorDidChange(const std::optional<std::string>& oldValue) {
    if (!errorBox) {
        return;
    }
    if (error_) {
        if (oldValue == error_) {
            return;
        }
        // In alert mode the form has no trade button.
        if (tradeButton) {
            tradeButton->setHidden(true);
        }
        setTradeSurroundingsHidden(true);
        const QString text = QString::fromStdString(*error_);
        errorBox->setText(text);
        errorBox->setHidden(false);
        // Leaves 10 of the container's width free: 210 wraps the text at 200, while a container
        // not laid out yet falls back to 1. The unbounded height lets the text wrap to as many
        // lines as it needs.
        const int width = (marketOperationContainerView ? marketOperationContainerView->width() : 0) - 10;
        const QRect measured = errorBox->fontMetrics().boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX),
                                                                    Qt::TextWordWrap | Qt::AlignCenter, text);
        errorBox->setFixedHeight(measured.height());
        return;
    }
    // None before and none now: the button and its surroundings are left as they are.
    if (!oldValue) {
        return;
    }
    if (tradeButton) {
        tradeButton->setHidden(false);
    }
    setTradeSurroundingsHidden(false);
    errorBox->setHidden(true);
}

void MarketOperationViewController::rebuildProperties(bool resetPrices) {
    const auto& order = builder();
    if (resetPrices && order) {
        order->needUpdatePriceToCurrentPrice = true;
        order->needUpdatePrice2ToCurrentPrice = true;
    }
    // Read before buildProperties replaces the rows, as the focus could not be found afterwards.
    // Without a focused row the order's selection is cleared.
    const auto focused = focusedDynRow(marketOperationsDynProperties);
    if (order) {
        order->currentSelection = focused ? std::optional<PropertyType>(focused->type) : std::nullopt;
    }
    buildProperties();
    // Before viewDidLoad there is no table; only the list is filled, and viewDidLoad builds it
    // again.
    if (tabViewController) {
        tabViewController->rebuildViews(marketOperationsDynProperties);
    }
    // Has to follow rebuildViews, which makes the row views the focus goes back to.
    if (focused) {
        restoreFocusedDynRow(marketOperationsDynProperties, *focused);
    }
    // The number of rows may have changed, so the surrounding layout must ask for the size again.
    updateGeometry();
}

void MarketOperationViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    applyInfoBackground();
    startObserving();
}

void MarketOperationViewController::hideEvent(QHideEvent* event) {
    BaseViewController::hideEvent(event);
    stopObserving();
}

void MarketOperationViewController::startObserving() {
    // A second show event without a hide between would otherwise register the handlers twice, and
    // each notification would run them twice.
    if (!formObservers_.empty()) {
        return;
    }
    // False leaves the price flags untouched, so a change of the quantity unit does not ask for
    // current market prices.
    formObservers_.push_back(observe(center_, Settings::showQuantityDidChangedNotification(),
                                     [this](const Notification&) { rebuildProperties(false); }));
    formObservers_.push_back(
        observe(center_, SessionNotification::profitsUpdated(), [this](const Notification&) {
            dpBuilder_->refreshSlTpInfo();
            profitsUpdated();
        }));
}

// Emptying the list ends the observing and also lets the next startObserving register again. The
// handlers hold a bare `this`, so the destructor calls it too.
void MarketOperationViewController::stopObserving() { formObservers_.clear(); }

} // namespace quantelo
