/*
 * Shows one instrument's bid, spread and ask, with a second line that can be folded away, a
 * snapshot strip and a slot for another view. Each showInstrument call reads the prices, turns
 * them into QuoteText values and keeps those, so that a theme change can colour them again without
 * new prices. It also remembers the instrument, which a later click on the snapshot button asks
 * for. The snapshot's answer is brought back to the main thread before it is handed on.
 */
#include "trading/quote/OEInfoView.h"

#include "accounts/Account.h"
#include "cache/QuoteBox.h"
#include "cache/SnapshotBox.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "services/PanelValidator.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/OperationTicks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace quantelo {

namespace {

QFont quoteFont(double points) { return Font::face(Font::regularFaceName(), points); }

QString localizedText(const char* key) { return QString::fromStdString(localized(key)); }

// The dash stands until the first showText. The format must be rich text because showText sets
// HTML, and the minimum width of 1 lets the three labels of a line share its width whatever their
// texts need.
QLabel* makeQuoteLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("-"), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setFont(quoteFont(13));
    label->setMinimumWidth(1);
    return label;
}

// A QFont sized in points reports a pixelSize of -1, so the number of its point size is written
// instead, without its fraction. The text is escaped and inserted last, so neither markup nor a
// percent sign in it changes the result.
QString spanOf(const QString& text, const QFont& font) {
    return QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px\">%3</span>")
        .arg(font.family())
        .arg(font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF()))
        .arg(text.toHtmlEscaped());
}

} // namespace

// With an emphasised part the text is cut into three spans: "1.08505" with start 4 and length 2
// gives "1.08", "50" and "5". A negative start or a zero length gives one span in the normal font.
// Colour is part of the markup, so a new colour needs the HTML built and set again.
QString QuoteText::html() const {
    QString body;
    if (emphasisStart >= 0 && emphasisLength > 0) {
        body = spanOf(text.left(emphasisStart), font) +
               spanOf(text.mid(emphasisStart, emphasisLength), emphasisFont) +
               spanOf(text.mid(emphasisStart + emphasisLength), font);
    } else {
        body = spanOf(text, font);
    }
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(color.name(QColor::HexArgb), body);
}

QuoteText makeQuoteAttributedString(const QString& text, const QColor& color, bool emphasise) {
    QuoteText quote;
    quote.text = text;
    quote.color = color;
    quote.font = quoteFont(13);
    quote.emphasisFont = quoteFont(15);
    // The emphasis covers the two characters before the last one: for the 7 characters of
    // "1.08505" it starts at 4. At least 4 characters are needed so that one is left in front of
    // it.
    if (emphasise && text.size() >= 4) {
        quote.emphasisStart = static_cast<int>(text.size()) - 3;
        quote.emphasisLength = 2;
    }
    return quote;
}

// The returned function shares ownership of the store and keeps it alive as long as a copy of the
// function exists. Without a store it is empty, which showInstrument reads as no delay.
std::function<std::int64_t(const SymbolID&)> OEInfoView::Services::delayOf(std::shared_ptr<QuoteBox> quotes) {
    if (!quotes) {
        return {};
    }
    return [quotes](const SymbolID& symbolID) {
        return quotes->quoteDelay(symbolID, {KXSubscriptionType::quoteLevel1});
    };
}

OEInfoView::OEInfoView(Services services, QWidget* parent)
    : QWidget(parent), askTextColor(Colors::shared().askTextColor()),
      bidTextColor(Colors::shared().bidTextColor()), services_(std::move(services)) {
    setupView();
}

OEInfoView::~OEInfoView() = default;

void OEInfoView::setupView() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    mainStackView = new ColoredView(this);
    outer->addWidget(mainStackView);
    auto* stack = new QVBoxLayout(mainStackView);
    stack->setContentsMargins(1, 1, 1, 1);
    stack->setSpacing(0);

    customView = new ColoredView(mainStackView);
    auto* top = new QHBoxLayout(customView);
    top->setContentsMargins(4, 2, 4, 2);
    leftTop = makeQuoteLabel(customView);
    centerTop = makeQuoteLabel(customView);
    rightTop = makeQuoteLabel(customView);
    hideButton = new QPushButton(customView);
    hideButton->setFlat(true);
    hideButton->setFixedSize(12, 12);
    hideButton->setText(QStringLiteral("\u25BE"));
    top->addWidget(leftTop, 1);
    top->addWidget(centerTop, 1);
    top->addWidget(rightTop, 1);
    top->addWidget(hideButton);
    connect(hideButton, &QPushButton::clicked, this, [this] { hideBottomContainerAction(); });
    stack->addWidget(customView);

    secondaryContainer = new ColoredView(mainStackView);
    auto* bottom = new QHBoxLayout(secondaryContainer);
    bottom->setContentsMargins(4, 0, 4, 2);
    leftBottom = makeQuoteLabel(secondaryContainer);
    centerBottom = makeQuoteLabel(secondaryContainer);
    rightBottom = makeQuoteLabel(secondaryContainer);
    bottom->addWidget(leftBottom, 1);
    bottom->addWidget(centerBottom, 1);
    bottom->addWidget(rightBottom, 1);
    stack->addWidget(secondaryContainer);

    snapshotView = new ColoredView(mainStackView);
    auto* strip = new QHBoxLayout(snapshotView);
    strip->setContentsMargins(4, 2, 4, 2);
    delayedBtn =
        new QLButton(QStringLiteral("  ") + localizedText("snapshot.btn.title.delayed"), snapshotView);
    // Serves as a mark, not as a control: nothing here enables it again, so the disabled colour is
    // the one it is seen in.
    delayedBtn->setEnabled(false);
    delayedBtn->disabledTextColor = Colors::shared().darkGrayColor3();
    delayedBtn->updateDisabledAttributedString();
    snapshotBtn =
        new QLButton(QStringLiteral("  ") + localizedText("snapshot.btn.title.getSnapshot"), snapshotView);
    setButtonToolTip(*snapshotBtn, localizedText("snapshot.btn.tooltipRealTime"));
    // The title keeps the theme's button text colour (a white title read as
    // disabled on the light theme's button); only a spent button looks disabled.
    snapshotBtn->disabledTextColor = Colors::shared().disabledButtonText();
    snapshotBtn->updateDisabledAttributedString();
    connect(snapshotBtn, &QAbstractButton::clicked, this, [this] { requestSnapshot(); });
    // Lets eventFilter see the button's mouse events before the button does.
    snapshotBtn->installEventFilter(this);
    for (QLButton* button : {delayedBtn, snapshotBtn}) {
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
    }
    strip->addWidget(delayedBtn);
    // The stretch holds the snapshot button at the right edge even while the delayed mark is
    // hidden.
    strip->addStretch(1);
    strip->addWidget(snapshotBtn);
    snapshotView->setVisible(false);
    stack->addWidget(snapshotView);

    dswView = new QWidget(mainStackView);
    auto* slot = new QVBoxLayout(dswView);
    slot->setContentsMargins(0, 0, 0, 0);
    // At height 0 the slot takes no room until a caller gives it a height.
    setDataSourceViewHeight(0);
    stack->addWidget(dswView);

    // These calls use the containers, labels and buttons made above, so they have to stay after
    // the building.
    setBottomContainerHidden(true);
    setAccessibilityIdentifiers();
    ThemeFollower::follow(*this, [this] { applyThemeColors(); });
}

void OEInfoView::applyThemeColors() {
    applyColors();
    const Colors& colors = Colors::shared();
    // Without settings the sides keep their own colours; the reversed setting swaps the ask and
    // bid colours, here and in showInstrument alike.
    const bool reversed = services_.settings && services_.settings->reversButtonsOrders;
    askTextColor = reversed ? colors.bidTextColor() : colors.askTextColor();
    bidTextColor = reversed ? colors.askTextColor() : colors.bidTextColor();
    // The prices shown take their side's colour of the new theme.
    bidText_.color = bidTextColor;
    askText_.color = askTextColor;
    spreadText_.color = colors.textFieldTextColor();
    // An empty text means that no instrument has been shown yet; the label then keeps its dash.
    if (!bidText_.text.isEmpty()) {
        showText(*leftTop, bidText_);
    }
    if (!askText_.text.isEmpty()) {
        showText(*rightTop, askText_);
    }
    if (!spreadText_.text.isEmpty()) {
        showText(*centerTop, spreadText_);
    }
    // The snapshot button that cannot act looks as every disabled button
    // does; the delayed mark stays a readable label.
    delayedBtn->disabledTextColor = colors.darkGrayColor3();
    snapshotBtn->disabledTextColor = colors.disabledButtonText();
    for (QLButton* button : {delayedBtn, snapshotBtn}) {
        button->updateDisabledAttributedString();
        button->update();
    }
}

void OEInfoView::setAccessibilityIdentifiers() {
    const auto name = [](QWidget* widget, const char* identifier) {
        widget->setObjectName(QString::fromLatin1(identifier));
        widget->setAccessibleName(QString::fromLatin1(identifier));
    };
    name(delayedBtn, "delayedBtn");
    name(snapshotBtn, "snapshotBtn");
    name(leftTop, "OrderEntryInfoViewLeftTopLbl");
    name(leftBottom, "OrderEntryInfoViewLeftBottomLbl");
    name(centerTop, "OrderEntryInfoViewCenterTopLbl");
    name(centerBottom, "OrderEntryInfoViewCenterBottomLbl");
    name(rightTop, "OrderEntryInfoViewRightTopLbl");
    name(rightBottom, "OrderEntryInfoViewRightBottomLbl");
}

// The label's own text is markup, so the bare text goes into the accessible description.
void OEInfoView::showText(QLabel& label, const QuoteText& text) {
    label.setText(text.html());
    label.setAccessibleDescription(text.text);
    label.update();
}

// The prices are read once per call, so a newer quote appears only with the next call. The account
// matters because the bid and ask are asked for by its id.
void OEInfoView::showInstrument(const SymbolInfo& symbol, const Account& account) {
    lastSymbolID = symbol.symbolID();
    const bool reversed = services_.settings && services_.settings->reversButtonsOrders;
    const Colors& colors = Colors::shared();
    askTextColor = reversed ? colors.bidTextColor() : colors.askTextColor();
    bidTextColor = reversed ? colors.askTextColor() : colors.bidTextColor();

    const double bid = OperationTicks::bidForAccount(symbol, account.accountID);
    const double ask = OperationTicks::askForAccount(symbol, account.accountID);
    // Both sides take the decimals of the bid's band (the default group's
    // while there is no bid).
    const int precision = symbol.pricePrecision(bid);
    const QString nothing = QString::fromStdString(localized("nothing"));
    bool bidEmphasised = false;
    // NaN stands for a missing price; each side is tested alone, so one can show its price while
    // the other shows the "nothing" text.
    if (std::isnan(bid)) {
        bidText_ = makeQuoteAttributedString(nothing, bidTextColor, false);
    } else {
        // Only forex prices with more than 3 decimals are emphasised: 1.08505 is, 151.234 is not.
        bidEmphasised = symbol.isForex() && precision > 3;
        bidText_ =
            makeQuoteAttributedString(QString::fromStdString(NumberFormatting::formatFixed(bid, precision)),
                                      bidTextColor, bidEmphasised);
    }
    if (std::isnan(ask)) {
        askText_ = makeQuoteAttributedString(nothing, askTextColor, false);
    } else {
        askText_ =
            makeQuoteAttributedString(QString::fromStdString(NumberFormatting::formatFixed(ask, precision)),
                                      askTextColor, symbol.isForex() && (precision > 3 || bidEmphasised));
    }
    showText(*rightTop, askText_);
    showText(*leftTop, bidText_);

    // The spread is the difference of the two prices in ticks, cut towards zero: 108517 and 108505
    // ticks give 12, and a difference of 2.9 gives 2. A result that is not finite is shown as
    // "nothing", since converting it to an integer would be undefined.
    if (!std::isnan(bid) && !std::isnan(ask)) {
        const double ticks = symbol.ticksForPrice(ask) - symbol.ticksForPrice(bid);
        const double whole = std::trunc(ticks);
        spreadText_ = makeQuoteAttributedString(
            std::isfinite(whole) ? QString::number(static_cast<qint64>(whole)) : nothing,
            colors.textFieldTextColor(), false);
    } else {
        spreadText_ = makeQuoteAttributedString(nothing, colors.notificationViewTextColor(), false);
    }
    showText(*centerTop, spreadText_);

    // The strip follows the instrument at each call: without a store, or outside snapshot mode, it
    // is hidden and its buttons are left as they were.
    const std::shared_ptr<SnapshotBox> snapshots = snapshotStore();
    const bool snapshotMode = snapshots && snapshots->isSnapshotMode(symbol.symbolID());
    snapshotView->setVisible(snapshotMode);
    if (snapshotMode) {
        // Spent, it still takes a click, to say why nothing is asked.
        const PanelValidator::Text spent = PanelValidator::snapshotLimitText(*snapshots);
        // Passing no reason matters as much as passing one: it clears what an earlier call set
        // once snapshots are available again.
        snapshotBtn->setCannotActReason(spent ? std::optional<QString>(QString::fromStdString(*spent))
                                              : std::nullopt);
        // A delay below 1, or no delay function, hides the mark.
        const std::int64_t delay = services_.quoteDelay ? services_.quoteDelay(symbol.symbolID()) : 0;
        delayedBtn->setVisible(delay >= 1);
        setButtonToolTip(*snapshotBtn,
                         localizedText(snapshots->availableQuantity() == 0 ? "snapshot.btn.tooltipMaxReached"
                                                                           : "snapshot.btn.tooltipRealTime"));
    }
}

void OEInfoView::applyBorder() {
    mainStackView->setBorderedColor(Colors::shared().oeBorderColor());
    mainStackView->setIsBordered(true);
}

void OEInfoView::applyColors() {
    const QColor background = Colors::shared().oeInfoViewBackgroundColor();
    for (ColoredView* view : {snapshotView, customView, secondaryContainer}) {
        view->setBackgroundColor(background);
    }
    mainStackView->setBackgroundColor(background);
    applyBorder();
}

// Hiding takes the second line out of the layout, so the rows below move up; the border is then
// set again on the outer view.
void OEInfoView::setBottomContainerHidden(bool hidden) {
    secondaryContainer->setVisible(!hidden);
    applyBorder();
}

// Asks isHidden rather than isVisible because a child of a window not yet shown is not visible
// even when it was never hidden. A hidden line gives false here and is shown; a shown one gives
// true and is hidden.
void OEInfoView::hideBottomContainerAction() { setBottomContainerHidden(!secondaryContainer->isHidden()); }

// Null when no provider was given or when the provider has no store, so callers must test the
// result.
std::shared_ptr<SnapshotBox> OEInfoView::snapshotStore() const {
    return services_.snapshots ? services_.snapshots() : nullptr;
}

// Qt delivers the second press of a double click as this event type. Returning true withholds it
// from the button, so the release that follows finds no press and makes no click: a double click
// sends one request, not two.
bool OEInfoView::eventFilter(QObject* watched, QEvent* event) {
    // The second press of a double click would make a second click.
    if (watched == snapshotBtn && event->type() == QEvent::MouseButtonDblClick) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The limit is tested again here because a spent button still emits clicks. Nothing is sent either
// before the first showInstrument, when no instrument is known.
void OEInfoView::requestSnapshot() {
    const std::shared_ptr<SnapshotBox> snapshots = snapshotStore();
    if (!snapshots || PanelValidator::snapshotLimitText(*snapshots) || !lastSymbolID) {
        return;
    }
    // The callback must not reach through this, so it carries a guarded pointer and its own copy
    // of the handler. The pointer is tested only on the main thread, where widgets are destroyed,
    // so the view cannot vanish between the test and the call.
    QPointer<OEInfoView> self(this);
    auto show = services_.showSnapshot;
    // The answer comes on the store's queue; the block may be gone by then.
    snapshots->requestSnapshot(*lastSymbolID, [self, show](const SnapshotResult& result) {
        // The result is captured by value because the reference need not outlive the store's
        // callback, while this block runs later.
        MainQueue::async([self, show, result] {
            assertOnMainThread();
            if (self && show) {
                show(result);
            }
        });
    });
}

// The height is fixed in pixels, so the layout neither stretches nor squeezes the slot; 0 closes
// it again.
void OEInfoView::setDataSourceViewHeight(int height) { dswView->setFixedHeight(height); }

} // namespace quantelo
