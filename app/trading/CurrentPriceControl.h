#pragma once

#include "protocol/OrderEnums.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quantelo {

class IQuoteListener;
class QLButton;
class QuoteBox;
class SymbolID;
class SymbolInfo;
struct Account;

// The current price of an order form row: the price at which an order of the
// side would trade now (the ask of a buy in the sell colour; the bid of a
// sell, or of no side, in the buy colour; both as the account's spread plan
// sees them) and a square to-market button, whose press the owning row
// handles. Without a price the text reads "nothing" and the button is
// disabled. The control follows its instrument's level 1 quotes from the
// quote store it is given while it is in a form; removeFromSuperview() ends
// that. Main thread only.
class CurrentPriceControl : public QWidget {
public:
    // Where the control starts and ends its level 1 quotes of an instrument.
    struct QuoteFeed {
        using Change = std::function<void(const SymbolID&, const std::shared_ptr<IQuoteListener>&)>;
        Change subscribe;
        Change unsubscribe;
        // The level 1 quotes of a quote store; an empty feed without one.
        static QuoteFeed of(std::shared_ptr<QuoteBox> quoteBox);
        explicit operator bool() const { return subscribe && unsubscribe; }
    };

    // A live control; it subscribes at once when it has an instrument and a
    // quote feed.
    CurrentPriceControl(std::optional<MarketOperationType> side, std::shared_ptr<const SymbolInfo> symbol,
                        std::shared_ptr<const Account> account, QuoteFeed feed = {},
                        QWidget* parent = nullptr);
    // An inert control restored without its values: no button, no text, no
    // subscription.
    explicit CurrentPriceControl(QWidget* parent);
    ~CurrentPriceControl() override;

    QLabel* priceText = nullptr;
    QLButton* toMarketButton = nullptr;

    // Shows the instrument's price now; nothing changes without an account.
    void updatePrice();
    // Takes the control out of its form and ends its quote updates (again
    // without harm). The control is not subscribed again.
    void removeFromSuperview();
    // The listener the control subscribed with; none without a subscription.
    std::shared_ptr<IQuoteListener> quoteListener() const;

private:
    class QuoteRelay;
    void unsubscribe();

    std::optional<MarketOperationType> side_;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
    QuoteFeed feed_;
    std::shared_ptr<QuoteRelay> relay_;
};

} // namespace quantelo
