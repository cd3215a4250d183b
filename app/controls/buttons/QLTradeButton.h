#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// The buy and sell buttons of the trading views: white titles on the side's
// colours, no outline. The button remembers the side its owner chose (sell
// until then), and every applyStyle, also after a theme change, shows that
// side's look again.
class QLTradeButton : public QLButton {
    Q_OBJECT
public:
    enum class Side { buy, sell };

    explicit QLTradeButton(QWidget* parent = nullptr);
    explicit QLTradeButton(const QString& title, QWidget* parent = nullptr);

    void applyStyle() override;
    virtual void setBuyStyle();
    virtual void setSellStyle();

    Side side() const { return side_; }

private:
    void applySideStyle(Side side);

    Side side_ = Side::sell;
};

// The place or modify button of the order entry: a trade button whose title
// keeps the ordinary text colours.
class QLModifyButton : public QLTradeButton {
    Q_OBJECT
public:
    explicit QLModifyButton(QWidget* parent = nullptr);
    explicit QLModifyButton(const QString& title, QWidget* parent = nullptr);

    void setBuyStyle() override;
    void setSellStyle() override;
};

} // namespace quantelo
