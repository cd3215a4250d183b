#pragma once

// The strip of figures a depth panel shows under its book: the user's
// position in the panel's instrument on the panel's account. Six labelled
// values: the price of the position (average open price, or break-even price
// for an instrument that keeps separate positions), the quantity (net, or
// long and short apart) and the profit or loss, which a click switches
// between the account's currency and ticks (or points, as the settings say).
// Each figure is coloured by side and sign; the hosts add its five colour
// pairs to their settings.
//
// The bar sums the positions of its binding that the host's data cache
// holds, and follows the position and profit notices and the colour theme of
// the host's notification centre, each handled on a later turn of the main
// queue. A refresh touches only the labels whose text or colour changed.
// Main thread only.

#include "properties/model/IProperty.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/QuantityCellItem.h"
#include "theme/KXColor.h"
#include "trading/PositionBalance.h"
#include "workspace/PanelContext.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace quantelo {

class DoubleLabelControl;
class SymbolInfo;
struct Account;

class PositionsBar : public QWidget, public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(PositionsBar)

    // How long after the pointer entered the P/L label a refresh still keeps
    // its hover background.
    static constexpr double kHoverSeconds = 0.3;
    static constexpr int kBarHeight = 24;

    explicit PositionsBar(const PanelContext& context, QWidget* parent = nullptr);
    ~PositionsBar() override;

    // ---- The labels, left to right. The buy and sell labels sit in their
    // group, which shows in the net label's place.
    DoubleLabelControl* pricePositionLabel = nullptr;
    DoubleLabelControl* netQuantityPositionLabel = nullptr;
    DoubleLabelControl* buySellQuantityPositionLabel = nullptr;
    DoubleLabelControl* buyQuantityPositionLabel = nullptr;
    DoubleLabelControl* sellQuantityPositionLabel = nullptr;
    DoubleLabelControl* plPositionLabel = nullptr;

    // ---- The formatters of the values.
    CellItem priceCell{{}, {}};
    CellItem plCell{{}, {}};
    QuantityCellItem quantityCell{{}, {}};
    QuantityCellItem buyQuantityCell{{}, {}};
    QuantityCellItem sellQuantityCell{{}, {}};

    // ---- Colours. The three plain ones follow the palette at each theme
    // change; the pairs are the user's settings, made from the palette's
    // colours of both themes, so that until the user sets them they show
    // the theme in force.
    QColor emptyBackgroundColor;
    QColor emptyTextColor;
    QColor hoverColor;
    KXColor longPositionBackgroundColor;
    KXColor longPositionTextColor;
    KXColor shortPositionBackgroundColor;
    KXColor shortPositionTextColor;
    KXColor multiplePositionBackgroundColor;
    KXColor multiplePositionTextColor;
    KXColor profitBackgroundColor;
    KXColor profitTextColor;
    KXColor lossBackgroundColor;
    KXColor lossTextColor;

    // ---- Modes. The first two follow the instrument; the third a click.
    bool avrOpenPrice = true;
    bool netQTY = true;
    bool plByCurrency = true;

    // ---- The binding and what it sums.
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const Account> account;
    PositionBalance positionBalance;
    QString naString = QStringLiteral("---");

    // ---- The pointer over the P/L label.
    bool isHovered = false;
    double hoverTime = 0;
    // Seconds on a steady clock (tests set their own).
    std::function<double()> clock;

    // Binds the bar to the instrument and the account and repaints: the
    // positions of exactly that account in exactly that instrument. Without
    // either the bar shows no position.
    void setSymbolAccount(std::shared_ptr<const SymbolInfo> instrument, std::shared_ptr<const Account> owner);
    // The price and quantity modes of the bound instrument: average price
    // and one net quantity for an instrument whose positions net out, the
    // break-even price and both sides for one that keeps them apart (and
    // without an instrument); then refresh.
    void updateDisplayMode();
    // Every text, title, tool tip, visibility and colour from the balance.
    void refresh();
    // The plain colours read again from the palette; then refresh.
    void applyThemeColors();
    // The click on the P/L label: currency and ticks (or points) swap.
    void plPositionLabelAction();

    // A heading and the five colour pairs, each stored into the bar when
    // the user changes it (shown at the next refresh).
    DynPropertyList colorSettingsProperties();
    DynPropertyList getProperties() override { return colorSettingsProperties(); }

    // The three modes under "avrOpenPrice", "netQTY" and "plByCurrency".
    nlohmann::json encode() const;
    // Reads the three modes; false, changing nothing, when one is missing or
    // not a Boolean.
    bool decode(const nlohmann::json& object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DoubleLabelControl* makeLabel(QWidget* parent, const char* titleKey);
    void showNoPosition();
    // The positions of the binding in the host's data cache, summed.
    void loadPositions();
    void recalculate();
    void observe();
    // The P/L label under the pointer, and left.
    void mouseEntered();
    void mouseExited();

    PanelContext context_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
