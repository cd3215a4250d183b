#include "trading/CurrentPriceControl.h"

#include "accounts/Account.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace quantelo {

CurrentPriceControl::CurrentPriceControl(MarketOperationType side, std::shared_ptr<const SymbolInfo> symbol,
                                         std::shared_ptr<const Account> account, QWidget* parent)
    : QWidget(parent), side_(side), symbol_(std::move(symbol)), account_(std::move(account)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    priceText = new QLabel(this);
    toMarketButton = new QPushButton(this);
    layout->addWidget(priceText, 1);
    layout->addWidget(toMarketButton);
    refreshPrice();
}

void CurrentPriceControl::refreshPrice() {
    std::optional<double> price;
    if (symbol_) {
        if (const QuoteSnapshot quote = symbol_->quote()) {
            const std::optional<std::int64_t> accountID =
                account_ ? std::optional<std::int64_t>(account_->accountID) : std::nullopt;
            const double shown = side_ == MarketOperationType::sell ? quote->bidForAccount(accountID)
                                                                    : quote->askForAccount(accountID);
            if (std::isfinite(shown)) {
                price = shown;
            }
        }
    }
    priceText->setText(symbol_ ? QString::fromStdString(symbol_->formatPrice(price)) : QStringLiteral("-"));
}

} // namespace quantelo
