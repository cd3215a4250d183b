#pragma once

#include "protocol/OrderEnums.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace quantelo {

class SymbolInfo;
struct Account;

// The current price of the modify-order dialog, in its least form: the
// instrument's price for the order's side (the ask for a buy, the bid for a
// sell, as the account sees them; "-" without one) and a to-market button.
// Main thread only.
class CurrentPriceControl : public QWidget {
public:
    CurrentPriceControl(MarketOperationType side, std::shared_ptr<const SymbolInfo> symbol,
                        std::shared_ptr<const Account> account, QWidget* parent = nullptr);

    QLabel* priceText = nullptr;
    QPushButton* toMarketButton = nullptr;

    // Shows the instrument's price now.
    void refreshPrice();

private:
    MarketOperationType side_;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
};

} // namespace quantelo
