/*
 * Shows one price beside a square button and keeps it current. The constructor builds the widgets,
 * fills the text once and then subscribes a relay; a level 1 quote makes the relay post
 * updatePrice() to the main queue, which works the price out afresh from the symbol and account
 * and takes nothing from the quote itself. The control holds the feed and the relay until it dies,
 * and ends the subscription with the same symbol and relay it began with.
 */
#include "trading/CurrentPriceControl.h"

#include "accounts/Account.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "trading/OperationTicks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include <cmath>

namespace quantelo {

// Hands the store's throttled level 1 quotes to the control on the main
// queue. It never waits for the main thread and keeps the control only by a
// guarded pointer, so a control gone by then is skipped.
class CurrentPriceControl::QuoteRelay : public IQuoteListener {
public:
    explicit QuoteRelay(CurrentPriceControl* control) : control_(control) {}

    void quoteUpdated(const QuoteSnapshot&, KXSubscriptionType type) override {
        if (type != KXSubscriptionType::quoteLevel1) {
            return;
        }
        // The block captures this copy and not the relay, which may itself be gone when the block
        // runs.
        QPointer<CurrentPriceControl> control = control_;
        MainQueue::async([control] {
            assertOnMainThread();
            if (control) {
                control->updatePrice();
            }
        });
    }

private:
    const QPointer<CurrentPriceControl> control_;
};

CurrentPriceControl::CurrentPriceControl(QWidget* parent) : QWidget(parent) {}

CurrentPriceControl::CurrentPriceControl(std::optional<MarketOperationType> side,
                                         std::shared_ptr<const SymbolInfo> symbol,
                                         std::shared_ptr<const Account> account, QuoteFeed feed,
                                         QWidget* parent)
    : QWidget(parent), side_(side), symbol_(std::move(symbol)), account_(std::move(account)),
      feed_(std::move(feed)) {
    // The square button's edge; a row resizes the control to its height.
    const int edge = 22;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    const Colors& colors = Colors::shared();
    toMarketButton = new QLButton(this);
    toMarketButton->highlightedBackgroundColor = colors.ecActiveColor();
    toMarketButton->borderColor = colors.ecStrokeDefaultColor();
    toMarketButton->buttonTextColor = colors.buttonTextColor();
    toMarketButton->setText(QString());
    toMarketButton->setImage(namedImage(QStringLiteral("modify-arrow")));
    toMarketButton->setFixedSize(edge, edge);
    layout->addWidget(toMarketButton);

    priceText = new QLabel(this);
    priceText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // An empty side_ compares unequal to buy, so a control without a side takes the same branch as
    // a sell, here and in updatePrice().
    const QColor textColor =
        side_ == MarketOperationType::buy ? colors.defaultTextColorSell() : colors.defaultTextColorBuy();
    QPalette palette = priceText->palette();
    palette.setColor(QPalette::WindowText, textColor);
    priceText->setPalette(palette);
    layout->addWidget(priceText, 1);

    updatePrice();

    // Comes after the first updatePrice(), so the text is filled before a quote can arrive. The
    // feed counts as present only with both of its functions set.
    if (symbol_ && feed_) {
        relay_ = std::make_shared<QuoteRelay>(this);
        feed_.subscribe(symbol_->symbolID(), relay_);
    }
}

CurrentPriceControl::~CurrentPriceControl() { unsubscribe(); }

void CurrentPriceControl::updatePrice() {
    // The inert control has neither account nor label and leaves here.
    if (!account_ || !priceText) {
        return;
    }
    // Not a number stands for "no price" and stays when there is no symbol. So a finite value also
    // proves that symbol_ is set, which the pricePrecision() call below relies on. A price of 0 is
    // finite and is shown as a price.
    double value = std::nan("");
    if (symbol_) {
        value = side_ == MarketOperationType::buy
                    ? OperationTicks::askForAccount(*symbol_, account_->accountID)
                    : OperationTicks::bidForAccount(*symbol_, account_->accountID);
    }
    const bool known = std::isfinite(value);
    priceText->setText(QString::fromStdString(
        known ? NumberFormatting::formatFixed(value, symbol_->pricePrecision(value)) : localized("nothing")));
    priceText->adjustSize();
    if (toMarketButton) {
        toMarketButton->setEnabled(known);
    }
}

void CurrentPriceControl::removeFromSuperview() {
    // Without a parent the control is no longer deleted along with the form; its holder has to
    // delete it.
    setParent(nullptr);
    unsubscribe();
}

// relay_ stays set, so the destructor after removeFromSuperview() passes the same pair to the feed
// a second time; a feed has to accept that.
void CurrentPriceControl::unsubscribe() {
    if (symbol_ && feed_ && relay_) {
        feed_.unsubscribe(symbol_->symbolID(), relay_);
    }
}

std::shared_ptr<IQuoteListener> CurrentPriceControl::quoteListener() const { return relay_; }

CurrentPriceControl::QuoteFeed CurrentPriceControl::QuoteFeed::of(std::shared_ptr<QuoteBox> quoteBox) {
    if (!quoteBox) {
        return {};
    }
    QuoteFeed feed;
    // Both closures share ownership of the store, which therefore lives at least as long as a copy
    // of the feed.
    feed.subscribe = [quoteBox](const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener) {
        quoteBox->subscribeQuotes(symbolID, std::nullopt, listener);
    };
    feed.unsubscribe = [quoteBox](const SymbolID& symbolID, const std::shared_ptr<IQuoteListener>& listener) {
        quoteBox->unsubscribeQuotes(symbolID, std::nullopt, listener);
    };
    return feed;
}

} // namespace quantelo
