/*
 * Shows what one account holds in one instrument as a row of labels: a price, a quantity (one net
 * figure or a bought and sold pair) and the profit or loss. setSymbolAccount binds the two,
 * loadPositions picks the matching positions from the data cache, recalculate makes the totals,
 * and refresh turns these into texts and colours through the cells. Position, profit and theme
 * notices come back to refresh on a later turn of the main queue, and so do a click on the profit
 * and the pointer leaving it.
 */
#include "trading/positions/PositionsBar.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/views/DoubleLabelControl.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "theme/ThemedColor.h"
#include "trading/Position.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace quantelo {

namespace {

constexpr const char* kPriceTitle = "PositionInfo.PositionInfoItem.Price";
constexpr const char* kBreakEvenTitle = "PositionInfo.PositionInfoItem.Beven";
constexpr const char* kAveragePriceTip = "PositionInfo.PositionInfoItem.PositionInfoType.AverageOpenPrice";
constexpr const char* kBreakEvenTip = "PositionInfo.PositionInfoItem.PositionInfoType.BreakEvenPrice";
constexpr const char* kQuantityTitle = "PositionInfo.PositionInfoItem.QTY";
constexpr const char* kPlTitle = "PositionInfo.PositionInfoItem.P/L";
constexpr const char* kTicksSuffix = "panel.positions.PL_ticks.ticks";
constexpr const char* kPointsSuffix = "panel.positions.PL_ticks.points";
// Names in the stored state. decode asks for all three, so a renamed key makes states stored
// earlier unreadable.
constexpr const char* kAvrOpenPriceKey = "avrOpenPrice";
constexpr const char* kNetQtyKey = "netQTY";
constexpr const char* kPlByCurrencyKey = "plByCurrency";

QString barText(const char* key) { return QString::fromStdString(localized(key)); }

// A steady clock, so setting the system time neither stretches nor cuts short a hover. It is the
// default for the clock member.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A new text changes the label's drawn text; the same one changes nothing.
void setBarValue(DoubleLabelControl& label, const QString& text) {
    if (label.valueString != text) {
        label.valueString = text;
        label.updateValue();
    }
}

void setBarTitle(DoubleLabelControl& label, const QString& text) {
    if (label.titleString != text) {
        label.titleString = text;
        label.updateTitle();
    }
}

// The background is a plain field of the label, so the repaint has to be asked for; an equal
// colour asks for none.
void setBarBackground(DoubleLabelControl& label, const QColor& color) {
    if (label.backgroundColor != color) {
        label.backgroundColor = color;
        label.update();
    }
}

void setBarColors(DoubleLabelControl& label, const QColor& background, const QColor& text) {
    setBarBackground(label, background);
    label.setTextColor(text);
}

// The cell's text as shown: made again only when the cell says so.
QString barCellText(CellItem& cell) {
    const std::optional<std::string>& text = cell.stringValue();
    // A cell without a text gives an empty string here, not naString.
    return text ? QString::fromStdString(*text) : QString();
}

// Absent counts as not zero.
bool barNotZero(const std::optional<Decimal>& quantity) { return !quantity || !quantity->isZero(); }

// Two absent quantities are equal, an absent and a present one are not.
bool barSameQuantity(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b;
}

} // namespace

PositionsBar::PositionsBar(const PanelContext& context, QWidget* parent)
    : QWidget(parent), longPositionBackgroundColor(themedColor(ColorEntry::longPositionBackgroundColor)),
      longPositionTextColor(themedColor(ColorEntry::textFieldTextColor)),
      shortPositionBackgroundColor(themedColor(ColorEntry::shortPositionBackgroundColor)),
      shortPositionTextColor(themedColor(ColorEntry::textFieldTextColor)),
      multiplePositionBackgroundColor(themedColor(ColorEntry::multiplePositionBackground)),
      multiplePositionTextColor(themedColor(ColorEntry::textFieldTextColor)),
      profitBackgroundColor(themedColor(ColorEntry::profitBackgroundColor)),
      profitTextColor(themedColor(ColorEntry::textFieldTextColor)),
      lossBackgroundColor(themedColor(ColorEntry::lossBackgroundColor)),
      lossTextColor(themedColor(ColorEntry::textFieldTextColor)), clock(steadySeconds), context_(context) {
    assertOnMainThread();
    // Read before any label is made, because makeLabel copies emptyBackgroundColor into each one.
    emptyBackgroundColor = Colors::shared().emptyLabelBackground();
    emptyTextColor = Colors::shared().textFieldTextColor();
    hoverColor = Colors::shared().plPositionLabelHover();

    setFixedHeight(kBarHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    pricePositionLabel = makeLabel(this, kPriceTitle);
    netQuantityPositionLabel = makeLabel(this, kQuantityTitle);
    // A holder without a title: the bought and sold labels are its children, so showing or hiding
    // it switches both at once.
    buySellQuantityPositionLabel = makeLabel(this, nullptr);
    auto* sides = new QHBoxLayout(buySellQuantityPositionLabel);
    sides->setContentsMargins(0, 0, 0, 0);
    // Leaves one pixel between the two sides, through which the holder's own background shows.
    sides->setSpacing(1);
    buyQuantityPositionLabel = makeLabel(buySellQuantityPositionLabel, kQuantityTitle);
    sellQuantityPositionLabel = makeLabel(buySellQuantityPositionLabel, kQuantityTitle);
    sides->addWidget(buyQuantityPositionLabel);
    sides->addWidget(sellQuantityPositionLabel);
    plPositionLabel = makeLabel(this, kPlTitle);
    pricePositionLabel->setObjectName(QStringLiteral("PositionsBarPrice"));
    netQuantityPositionLabel->setObjectName(QStringLiteral("PositionsBarNetQuantity"));
    buySellQuantityPositionLabel->setObjectName(QStringLiteral("PositionsBarBuySell"));
    buyQuantityPositionLabel->setObjectName(QStringLiteral("PositionsBarBuyQuantity"));
    sellQuantityPositionLabel->setObjectName(QStringLiteral("PositionsBarSellQuantity"));
    plPositionLabel->setObjectName(QStringLiteral("PositionsBarPL"));
    // The group's two labels share one place: it weighs as two.
    row->addWidget(pricePositionLabel, 1);
    // A hidden widget takes no room in the layout. With the net label shown the weights are 1, 1
    // and 1, about a third each; with the pair they are 1, 2 and 1, so price, bought, sold and
    // profit get about a quarter each.
    row->addWidget(netQuantityPositionLabel, 1);
    row->addWidget(buySellQuantityPositionLabel, 2);
    row->addWidget(plPositionLabel, 1);
    plPositionLabel->setCursor(Qt::PointingHandCursor);
    // Enter and leave events go to the label under the pointer, not to the bar, so the bar has to
    // watch them there.
    plPositionLabel->installEventFilter(this);
    QObject::connect(plPositionLabel, &DoubleLabelControl::clicked, this,
                     [this] { plPositionLabelAction(); });
    observe();
    // Ends in the first refresh, so it must come after all the labels exist. With no instrument
    // yet it chooses the break-even price and the two sides.
    updateDisplayMode();
}

// No further notice arrives after this. A turn queued earlier finds its weak pointer empty and
// does nothing.
PositionsBar::~PositionsBar() { observers_.clear(); }

DoubleLabelControl* PositionsBar::makeLabel(QWidget* parent, const char* titleKey) {
    auto* label = new DoubleLabelControl(parent);
    label->setMinimumHeight(kBarHeight);
    label->backgroundColor = emptyBackgroundColor;
    if (titleKey != nullptr) {
        setBarTitle(*label, barText(titleKey));
    }
    return label;
}

void PositionsBar::observe() {
    const std::shared_ptr<NotificationCenter>& center = context_.notifications;
    // Without a notification centre the bar changes only through direct calls.
    if (!center) {
        return;
    }
    // Each notice is acted on at a later turn of the main queue, and not at
    // all once the bar has gone.
    const auto later = [this](std::function<void(PositionsBar&)> act) {
        return [weak = QPointer<PositionsBar>(this), act = std::move(act)](const Notification&) {
            MainQueue::async([weak, act] {
                if (weak) {
                    act(*weak);
                }
            });
        };
    };
    // Written with the namespace because the member function of the same name hides the free one.
    observers_.push_back(
        quantelo::observe(center, StoreNotification::positionChange(), later([](PositionsBar& bar) {
                              // The bar is bound again to the pair it has. The instrument is the
                              // same, so the display mode stays and only the positions are read
                              // anew.
                              if (bar.symbol && bar.account) {
                                  bar.setSymbolAccount(bar.symbol, bar.account);
                              }
                          })));
    observers_.push_back(
        quantelo::observe(center, SessionNotification::profitsUpdated(), later([](PositionsBar& bar) {
                              // A valuation pass republishes the positions
                              // it values: the bar takes the new records.
                              bar.loadPositions();
                              bar.refresh();
                          })));
    observers_.push_back(quantelo::observe(center, colorThemeNotification(),
                                           later([](PositionsBar& bar) { bar.applyThemeColors(); })));
}

// ---- Binding

void PositionsBar::setSymbolAccount(std::shared_ptr<const SymbolInfo> instrument,
                                    std::shared_ptr<const Account> owner) {
    assertOnMainThread();
    // Compared by pointer: another record of the same instrument counts as a change and sets the
    // display mode again.
    const bool changed = instrument != symbol;
    symbol = std::move(instrument);
    if (changed) {
        // The refresh inside still draws the positions of the old binding; the load further down
        // replaces them within this same call.
        updateDisplayMode();
    }
    account = std::move(owner);
    loadPositions();
    refresh();
}

void PositionsBar::loadPositions() {
    // Collected aside and moved in at the end, keyed by position id, so positions that have gone
    // from the cache drop out.
    std::map<std::int64_t, std::shared_ptr<const Position>> loaded;
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    // Without both halves of the binding the bar shows no position rather
    // than the figures of a binding it no longer has.
    if (cache && symbol && account) {
        const std::int64_t accountID = account->accountID;
        const SymbolID symbolID = symbol->symbolID();
        for (const auto& [id, position] : cache->positionsDictionary.elements()) {
            // The cache holds the positions of other accounts and instruments too; only those
            // matching both halves of the binding are kept.
            if (position && PositionBalance::belongsTo(*position, accountID, symbolID)) {
                loaded[id] = position;
            }
        }
    }
    // From here the totals no longer match the positions until recalculate has run, so the two
    // steps belong together.
    positionBalance.positions = std::move(loaded);
    recalculate();
}

void PositionsBar::recalculate() {
    // The whole balance is reset, not just its positions, so no total of a closed position stays
    // behind.
    if (positionBalance.positions.empty()) {
        positionBalance = PositionBalance();
        return;
    }
    const std::shared_ptr<DataCache> cache = context_.lookups.dataCache();
    // Without a cache the flag is false.
    positionBalance.recalculate(cache && cache->calculatePositionBalancesInServerCurrency.get());
}

void PositionsBar::updateDisplayMode() {
    // A missing symbol or instrument gives the null type, which is not among the netting ones.
    const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
    const TradingPositionType type = instrument ? instrument->tradingPositionType : TradingPositionType::null;
    const bool netting = type == TradingPositionType::onePosition ||
                         type == TradingPositionType::multiplePositionPerSide ||
                         type == TradingPositionType::netPositionFIFO;
    // Both switches get the same value here, but they are separate: decode can set one without the
    // other.
    avrOpenPrice = netting;
    netQTY = netting;
    refresh();
}

// ---- Refresh

void PositionsBar::showNoPosition() {
    // The labels of the hidden mode are written too, so a later switch does not bring up an old
    // figure.
    for (DoubleLabelControl* label : {plPositionLabel, netQuantityPositionLabel, buyQuantityPositionLabel,
                                      sellQuantityPositionLabel, pricePositionLabel}) {
        setBarValue(*label, naString);
    }
    plPositionLabel->setTextColor(emptyTextColor);
    setBarTitle(*pricePositionLabel, barText(avrOpenPrice ? kPriceTitle : kBreakEvenTitle));
    pricePositionLabel->setToolTip(barText(avrOpenPrice ? kAveragePriceTip : kBreakEvenTip));
    setBarColors(*pricePositionLabel, emptyBackgroundColor, emptyTextColor);
    netQuantityPositionLabel->setVisible(netQTY);
    buySellQuantityPositionLabel->setVisible(!netQTY);
    if (netQTY) {
        setBarColors(*netQuantityPositionLabel, emptyBackgroundColor, emptyTextColor);
    } else {
        // The two side labels take the palette's colours directly. The bar's own long and short
        // pairs colour the price and the net quantity.
        const Colors& palette = Colors::shared();
        setBarColors(*buyQuantityPositionLabel, palette.longPositionBackgroundColor(),
                     palette.textFieldTextColor());
        setBarColors(*sellQuantityPositionLabel, palette.shortPositionBackgroundColor(),
                     palette.textFieldTextColor());
    }
    // While the pointer is over the profit its highlight stays; only the text and its colour have
    // changed.
    if (!isHovered) {
        setBarBackground(*plPositionLabel, emptyBackgroundColor);
    }
}

void PositionsBar::refresh() {
    assertOnMainThread();
    // A hover older than kHoverSeconds ends at the next refresh, so the profit's colours come back
    // even if no leave event arrived.
    if (isHovered && clock() - hoverTime > kHoverSeconds) {
        isHovered = false;
    }
    if (positionBalance.positions.empty()) {
        showNoPosition();
        return;
    }
    const PositionBalance& balance = positionBalance;
    // The number of decimals can depend on the price itself, so it is asked for each figure.
    // Without a symbol none is given.
    const auto precisionFor = [this](double price) -> std::optional<int> {
        return symbol ? std::optional<int>(symbol->pricePrecision(price)) : std::nullopt;
    };
    const std::string na = naString.toStdString();

    // The price.
    if (avrOpenPrice) {
        if (balance.longFullCost && balance.shortFullCost && balance.longQty && balance.shortQty) {
            // The cost of both sides over the quantity of both sides: costs of 200 and 0 with
            // quantities 2 and 0 give 100. With both quantities zero the result is not finite, but
            // equal quantities set the cell to no value further down.
            const double price = (*balance.longFullCost + *balance.shortFullCost) /
                                 (balance.longQty->doubleValue() + balance.shortQty->doubleValue());
            const auto precision = precisionFor(price);
            priceCell.configure(price, precision, precision, std::nullopt, na, true);
            setBarTitle(*pricePositionLabel, barText(kPriceTitle));
            pricePositionLabel->setToolTip(barText(kAveragePriceTip));
        }
    } else {
        if (balance.breakevenPoint) {
            const auto precision = precisionFor(*balance.breakevenPoint);
            priceCell.configure(*balance.breakevenPoint, precision, precision, std::nullopt, na, true);
        } else {
            priceCell.configure(std::nullopt, std::nullopt, std::nullopt, std::nullopt, na, true);
        }
        setBarTitle(*pricePositionLabel, barText(kBreakEvenTitle));
        pricePositionLabel->setToolTip(barText(kBreakEvenTip));
    }
    // Also true when both quantities are absent. It follows the price because it overrides
    // whatever was worked out above, in either mode.
    if (barSameQuantity(balance.longQty, balance.shortQty)) {
        // Flat: as much bought as sold.
        priceCell.configure(std::nullopt, std::nullopt, std::nullopt, std::nullopt, na, true);
    }

    // The quantities.
    netQuantityPositionLabel->setVisible(netQTY);
    buySellQuantityPositionLabel->setVisible(!netQTY);
    if (netQTY) {
        // The net quantity brings its own sign, which the colours further down read back from this
        // cell.
        quantityCell.setQuantity(balance.netPositionQty
                                     ? std::optional<double>(balance.netPositionQty->doubleValue())
                                     : std::nullopt,
                                 MarketOperationType::buy, symbol, false);
    } else if (balance.longQty && balance.shortQty) {
        // Both sides are shown as bought: the short one unsigned.
        buyQuantityCell.setQuantity(balance.longQty->doubleValue(), MarketOperationType::buy, symbol, false);
        sellQuantityCell.setQuantity(balance.shortQty->doubleValue(), MarketOperationType::buy, symbol,
                                     false);
    }

    // The profit or loss.
    if (plByCurrency) {
        // The position markers of the ladder and the chart read the same figure.
        const int decimals = PositionBalance::moneyDecimals(account.get());
        // The step is ten to the minus decimals: 2 decimals give 0.01, and 0 decimals give 1.
        plCell.configureCut(balance.grossPl, std::pow(10.0, -static_cast<double>(decimals)), std::nullopt,
                            false);
    } else if (context_.settings && context_.settings->offsetType == OffsetType::points) {
        std::optional<double> value = balance.plTicks;
        std::optional<int> precision;
        const std::optional<VariableTickGroup> group =
            symbol ? symbol->defaultTickGroup() : std::optional<VariableTickGroup>();
        if (value && symbol && group) {
            // The points' decimals are those of the tick count's band.
            precision = symbol->pricePrecision(*value);
            // Turns the tick count into points: 12 ticks of 0.25 become 3. It has to follow the
            // line above, which needs the count before it is multiplied.
            value = *value * group->tickSize();
        }
        plCell.configure(value, precision, precision, localized(kPointsSuffix), na, false);
    } else {
        // Ticks are shown without decimals.
        plCell.configure(balance.plTicks, 0, 0, localized(kTicksSuffix), na, false);
    }

    // The texts.
    setBarValue(*plPositionLabel, barCellText(plCell));
    // Labels of the mode not in use are written as well, from cells this pass did not set; they
    // are hidden, so it does not show.
    setBarValue(*netQuantityPositionLabel, barCellText(quantityCell));
    setBarValue(*buyQuantityPositionLabel, barCellText(buyQuantityCell));
    setBarValue(*sellQuantityPositionLabel, barCellText(sellQuantityCell));
    setBarValue(*pricePositionLabel, barCellText(priceCell));

    // The price's colours.
    const std::optional<double> price = priceCell.realValue();
    // Neutral colours when there is no price: no value, a value that is not finite, or a cell that
    // shows the text for none. The flat case above ends here.
    if (!price || !std::isfinite(*price) || pricePositionLabel->valueString == naString) {
        setBarColors(*pricePositionLabel, emptyBackgroundColor, emptyTextColor);
    } else {
        // The larger side decides: 3 bought against 1 sold is long, 1 against 3 is short. An
        // absent sold quantity leaves a present bought one long.
        const bool longer = balance.longQty && (!balance.shortQty || *balance.shortQty < *balance.longQty);
        const KXColor* background = longer ? &longPositionBackgroundColor : &shortPositionBackgroundColor;
        const KXColor* text = longer ? &longPositionTextColor : &shortPositionTextColor;
        // Only the break-even price has a colour for a position open on both sides. There 3 bought
        // and 1 sold take the multiple pair, while 3 and 0 stay long; with the average price 3 and
        // 1 are long too.
        if (!avrOpenPrice && barNotZero(balance.longQty) && barNotZero(balance.shortQty) &&
            !barSameQuantity(balance.longQty, balance.shortQty)) {
            background = &multiplePositionBackgroundColor;
            text = &multiplePositionTextColor;
        }
        setBarColors(*pricePositionLabel, background->currentColor(), text->currentColor());
    }

    // The quantities' colours.
    if (netQTY) {
        // The sign comes from the cell, so the colour matches the figure shown. Only exactly zero
        // is neutral.
        const std::optional<double>& net = quantityCell.value;
        if (net && *net > 0) {
            setBarColors(*netQuantityPositionLabel, longPositionBackgroundColor.currentColor(),
                         longPositionTextColor.currentColor());
        } else if (net && *net == 0) {
            setBarColors(*netQuantityPositionLabel, emptyBackgroundColor, emptyTextColor);
        } else {
            setBarColors(*netQuantityPositionLabel, shortPositionBackgroundColor.currentColor(),
                         shortPositionTextColor.currentColor());
        }
    } else {
        const Colors& palette = Colors::shared();
        setBarColors(*buyQuantityPositionLabel, palette.longPositionBackgroundColor(),
                     palette.textFieldTextColor());
        setBarColors(*sellQuantityPositionLabel, palette.shortPositionBackgroundColor(),
                     palette.textFieldTextColor());
    }

    // The profit's colours, unless the pointer is over it.
    if (!isHovered) {
        // Read from the cell, so the sign is that of the unit on show, be it money, points or
        // ticks.
        const std::optional<double> pl = plCell.realValue();
        if (pl && *pl > 0) {
            setBarColors(*plPositionLabel, profitBackgroundColor.currentColor(),
                         profitTextColor.currentColor());
        } else if (pl && *pl == 0) {
            setBarColors(*plPositionLabel, emptyBackgroundColor, emptyTextColor);
        } else {
            setBarColors(*plPositionLabel, lossBackgroundColor.currentColor(), lossTextColor.currentColor());
        }
    }
}

void PositionsBar::applyThemeColors() {
    // These three are plain copies of palette colours and do not follow a change of theme, so they
    // are read again.
    emptyBackgroundColor = Colors::shared().emptyLabelBackground();
    emptyTextColor = Colors::shared().textFieldTextColor();
    hoverColor = Colors::shared().plPositionLabelHover();
    // A pair left as one theme's palette colour (as a restore of the
    // panel's settings may write it) follows the palette again; the
    // user's own pairs stay.
    for (const auto& [pair, entry] : {
             // Each colour is listed with the palette entry the constructor gave it, and the text
             // colours share one entry. A colour added to the bar belongs in both places.
             std::pair{&longPositionBackgroundColor, ColorEntry::longPositionBackgroundColor},
             std::pair{&shortPositionBackgroundColor, ColorEntry::shortPositionBackgroundColor},
             std::pair{&multiplePositionBackgroundColor, ColorEntry::multiplePositionBackground},
             std::pair{&profitBackgroundColor, ColorEntry::profitBackgroundColor},
             std::pair{&lossBackgroundColor, ColorEntry::lossBackgroundColor},
             std::pair{&longPositionTextColor, ColorEntry::textFieldTextColor},
             std::pair{&shortPositionTextColor, ColorEntry::textFieldTextColor},
             std::pair{&multiplePositionTextColor, ColorEntry::textFieldTextColor},
             std::pair{&profitTextColor, ColorEntry::textFieldTextColor},
             std::pair{&lossTextColor, ColorEntry::textFieldTextColor},
         }) {
        *pair = followingPalette(*pair, entry);
    }
    // The gap between the two sides' labels shows their holder.
    setBarBackground(*buySellQuantityPositionLabel, emptyBackgroundColor);
    // Comes last, so the labels are drawn with the colours just settled.
    refresh();
}

// ---- The pointer and the click

void PositionsBar::plPositionLabelAction() {
    // The pointer is normally over the label at a click, so the refresh changes the text and
    // leaves the highlight, unless the hover has run out.
    plByCurrency = !plByCurrency;
    refresh();
}

bool PositionsBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plPositionLabel) {
        if (event->type() == QEvent::Enter) {
            mouseEntered();
        } else if (event->type() == QEvent::Leave) {
            mouseExited();
        }
    }
    // The events are only watched, not taken: the label still receives them.
    return QWidget::eventFilter(watched, event);
}

void PositionsBar::mouseEntered() {
    // The start of the hover, from which refresh works out its age.
    hoverTime = clock();
    isHovered = true;
    // Only the background is set. refresh leaves it alone for as long as isHovered holds.
    setBarBackground(*plPositionLabel, hoverColor);
}

void PositionsBar::mouseExited() {
    // Cleared before the refresh, which would otherwise leave out the profit's colours and keep
    // the highlight.
    isHovered = false;
    refresh();
    plPositionLabel->update();
}

// ---- Settings and coding

DynPropertyList PositionsBar::colorSettingsProperties() {
    DynPropertyList properties;
    properties.push_back(
        std::make_shared<LabelDynProperty>(localized("panel.Level2.menu.View.InstrInfoColor"),
                                           EPropertyGroupID::colors, EPropertySubGroupID::colors));
    // The properties can outlive the bar, so their handlers hold it weakly and do nothing once it
    // has gone.
    const QPointer<PositionsBar> weak(this);
    // Takes a pointer to the member, so one helper makes the handler for any of the colour fields.
    const auto store = [weak](KXColor PositionsBar::*field) {
        return [weak, field](const std::optional<KXColor>& pair) {
            // A property handing over no colour leaves the field as it is. Storing does not
            // redraw: the new colour shows at the next refresh.
            if (weak && pair) {
                (*weak).*field = *pair;
            }
        };
    };
    // One row of the settings: its title key and the two fields it edits, the background and the
    // text.
    struct Pair {
        const char* key;
        KXColor PositionsBar::*background;
        KXColor PositionsBar::*text;
    };
    for (const Pair& pair : {
             Pair{"property.cBuyPosition", &PositionsBar::longPositionBackgroundColor,
                  &PositionsBar::longPositionTextColor},
             Pair{"property.cSellPosition", &PositionsBar::shortPositionBackgroundColor,
                  &PositionsBar::shortPositionTextColor},
             Pair{"property.cMultiplePosition", &PositionsBar::multiplePositionBackgroundColor,
                  &PositionsBar::multiplePositionTextColor},
             Pair{"property.ProfitColor", &PositionsBar::profitBackgroundColor,
                  &PositionsBar::profitTextColor},
             Pair{"property.LossColor", &PositionsBar::lossBackgroundColor, &PositionsBar::lossTextColor},
         }) {
        // The row starts from the bar's present colours and writes the background and the text
        // back separately, so changing one leaves the other.
        properties.push_back(std::make_shared<ColorDoubleDynProperty>(
            this->*pair.background, this->*pair.text, pair.key, "property.backColor", "property.textColor",
            std::nullopt, EPropertyGroupID::colors, EPropertySubGroupID::colors, store(pair.background),
            store(pair.text)));
    }
    return properties;
}

nlohmann::json PositionsBar::encode() const {
    // Only the three display switches are written; the colours are not part of this state.
    return {{kAvrOpenPriceKey, avrOpenPrice}, {kNetQtyKey, netQTY}, {kPlByCurrencyKey, plByCurrency}};
}

bool PositionsBar::decode(const nlohmann::json& object) {
    if (!object.is_object()) {
        return false;
    }
    // All three keys are checked before any field is written, so a refused object leaves the bar
    // unchanged. An object with only avrOpenPrice is refused, and so is one where netQTY is the
    // number 1.
    for (const char* key : {kAvrOpenPriceKey, kNetQtyKey, kPlByCurrencyKey}) {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_boolean()) {
            return false;
        }
    }
    // Only the fields are set, so the labels follow at the next refresh. Binding another
    // instrument later sets the first two again from its type, while plByCurrency stays as read.
    avrOpenPrice = object[kAvrOpenPriceKey].get<bool>();
    netQTY = object[kNetQtyKey].get<bool>();
    plByCurrency = object[kPlByCurrencyKey].get<bool>();
    return true;
}

} // namespace quantelo
