/*
 * Lets a trader set the order's quantity, validity and leverage on a bar floating over the chart,
 * and drag that bar about. The grip turns mouse events into dragBegan, dragMoved and dragEnded,
 * which only change the proposed position; moveToProposedPosition then decides where the bar may
 * really go, for a drag and for a resize of the chart alike. The hover and drag flags meet in
 * updateTradingFlag, which tells the chart's trading renderer to rest, so each change of either
 * flag is followed by that call. The rows come from updateWithBuilder and are replaced as a whole.
 */
#include "chart/tradepanel/MouseTradingWidget.h"

#include "chart/core/ChartWindow.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartDelegate.h"
#include "chart/view/ChartWindowContainer.h"
#include "platform/NamedImage.h"
#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"
#include "theme/Colors.h"
#include "trading/form/MainDynBuilderDelegate.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace quantelo {

namespace {

// With the 8 pixels of spacing between rows this makes the header's rowWidth of 158, so the two
// have to change together or widthFor no longer fits the rows.
constexpr int kRowContentWidth = 150;

} // namespace

// ---- DragButton

DragButton::DragButton(MouseTradingWidget* widget, QWidget* parent) : QWidget(parent), delegate(widget) {
    setObjectName(QStringLiteral("DragButton"));
    setFixedWidth(12);
}

void DragButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const Colors& colors = Colors::shared();
    painter.fillRect(rect(), colors.color(ColorEntry::activeTabBackgroundColor));
    QPen pen(colors.color(ColorEntry::dragButtonLineColor), 2);
    painter.setPen(pen);
    // At the fixed width of 12 the integer centre is 5, so middle is 5.5 and the two lines stand
    // at 3.5 and 7.5.
    const double middle = rect().center().x() + 0.5;
    for (const double x : {middle - 2, middle + 2}) {
        painter.drawLine(QPointF(x, 1), QPointF(x, rect().bottom() - 1));
    }
}

void DragButton::mousePressEvent(QMouseEvent* event) {
    if (delegate && event->button() == Qt::LeftButton) {
        // The scene position is relative to the window, so it stays steady while the grip moves
        // with the bar; a position local to the grip would shift with every move it causes.
        delegate->dragBegan(event->scenePosition());
    }
    // Accepted for any button, so the press does not travel on through the bar to the chart
    // beneath.
    event->accept();
}

void DragButton::mouseMoveEvent(QMouseEvent* event) {
    if (delegate && delegate->dragging) {
        delegate->dragMoved(event->scenePosition());
    }
    event->accept();
}

void DragButton::mouseReleaseEvent(QMouseEvent* event) {
    if (delegate && event->button() == Qt::LeftButton) {
        delegate->dragEnded();
    }
    event->accept();
}

void DragButton::enterEvent(QEnterEvent* /*event*/) {
    if (delegate && delegate->chart) {
        delegate->chart->cursorType = ChartActionEnum::move;
    }
}

void DragButton::leaveEvent(QEvent* /*event*/) {
    // During a drag the pointer can slip off the grip when the bar stops at a limit; the cursor of
    // the running drag is kept then, and dragEnded changes it.
    if (delegate && delegate->chart && !delegate->dragging) {
        delegate->chart->cursorType = ChartActionEnum::none;
    }
}

// ---- MouseTradingWidget

// The widget's rows ask nothing of it.
class MouseTradingWidget::Relay : public MainDynBuilderDelegate {
public:
    void rebuildProperties(bool /*resetPrices*/) override {}
};

MouseTradingWidget::MouseTradingWidget(const QRect& frame, Chart* chart)
    : QWidget(chart), chart(chart), relay_(std::make_shared<Relay>()) {
    setObjectName(QStringLiteral("MouseTradingWidget"));
    setGeometry(frame);
    // The proposal is kept apart from the widget's real position: it is what drags and chart
    // resizes work on.
    currentProposedPosition = frame.topLeft();
    setAttribute(Qt::WA_Hover);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(0);
    dragButton = new DragButton(this, this);
    bar->addWidget(dragButton);
    stackView = new QWidget(this);
    stackView->setObjectName(QStringLiteral("stackView"));
    rows_ = new QHBoxLayout(stackView);
    rows_->setContentsMargins(4, 0, 4, 0);
    rows_->setSpacing(8);
    bar->addWidget(stackView, 1);
    buttonSettings = new QToolButton(this);
    buttonSettings->setObjectName(QStringLiteral("buttonSettings"));
    buttonSettings->setAutoRaise(true);
    buttonSettings->setFixedSize(16, barHeight);
    buttonSettings->setIconSize(QSize(12, 12));
    const QImage image = namedImage(QStringLiteral("settingsChart"));
    if (!image.isNull()) {
        buttonSettings->setIcon(QIcon(QPixmap::fromImage(image)));
    }
    bar->addWidget(buttonSettings);
    connect(buttonSettings, &QToolButton::clicked, this, [this] { buttonSettingsAction(); });
    // The chart's layout keeps the widget inside it.
    if (chart != nullptr) {
        chart->installEventFilter(this);
        trading_ = chart->chartTradingRenderer;
    }
}

MouseTradingWidget::~MouseTradingWidget() {
    // Gone while the pointer rested on it: the chart trades again.
    mouseIn = false;
    dragging = false;
    // Both flags have to be cleared first, since this call writes their combination; otherwise the
    // renderer would go on resting for a bar that no longer exists.
    updateTradingFlag();
}

void MouseTradingWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::shared().color(ColorEntry::activeTabBackgroundColor));
    painter.drawRoundedRect(QRectF(rect()), 3, 3);
}

// Builds new rows over the given builder and swaps out the old ones; a null builder leaves the
// present rows as they are.
void MouseTradingWidget::updateWithBuilder(const std::shared_ptr<MarketOperationsBuilder>& builder) {
    if (!builder) {
        return;
    }
    dpBuilder = std::make_shared<MainDynBuilder>(builder, Qt::Horizontal, MainDynBuilderPanel::chartWidget);
    std::vector<QWidget*> replacedViews;
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* view = item->widget()) {
            replacedViews.push_back(view);
        }
        // Deletes only the layout's item; the view itself lives on in replacedViews until it is
        // retired below.
        delete item;
    }
    dpBuilder->setDelegate(relay_);
    MainDynBuilder::RowDictionary replaced = std::move(dynProperties);
    dynProperties = dpBuilder->buildDynProperties(true, true);
    // The old views and the properties behind them are retired together, because a handler of one
    // of them may be what called this method.
    replacedRows_.retireRows(replacedViews, std::move(replaced));
    for (const PropertyType type : {PropertyType::quantity, PropertyType::fullTif, PropertyType::leverage}) {
        const auto found = dynProperties.find(type);
        // The order may lack a row, leverage for instance; it is skipped and the rest close up, so
        // rowCount can be less than three.
        if (found == dynProperties.end() || !found->second) {
            continue;
        }
        if (QWidget* view = found->second->makeLabeledView(Qt::Vertical, kRowContentWidth, kRowContentWidth,
                                                           rows_->parentWidget())) {
            // One bar high: the rows show their editors without captions.
            for (QLabel* caption : view->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                // Only labels directly under the row's view are hidden; labels nested deeper,
                // inside an editor, stay visible.
                caption->hide();
            }
            view->setFixedWidth(kRowContentWidth);
            rows_->addWidget(view, 0, Qt::AlignVCenter);
        }
    }
}

int MouseTradingWidget::rowCount() const { return rows_->count(); }

// Applies currentProposedPosition within the limits of the chart. Without a chart, or with a
// proposal left of the chart, the bar stays where it is.
void MouseTradingWidget::moveToProposedPosition() {
    QPointF p = currentProposedPosition;
    if (!chart || p.x() < 0) {
        return;
    }
    const double h = height();
    double w = width();
    if (chart->windowContainer && !chart->windowContainer->windows.empty()) {
        const auto& first = chart->windowContainer->windows.front();
        if (first && first->priceScaleRenderer) {
            w += first->priceScaleRenderer->rectangle.width();
        }
    }
    // Qt's y grows downwards: the top edge may go from the chart's top (not
    // on it) to two bar heights above its bottom, the left edge up to the
    // widget's width and the price scale short of the right edge.
    const double maxX = chart->width() - w;
    // With a chart of 800 by 400, a bar of 502 by 24 and a price scale of 60, maxX is 238 and maxY
    // is 352. A proposal of (300, -5) then becomes (238, 0), while one at y 360 moves nothing.
    const double maxY = chart->height() - 2 * h;
    const bool inside = p.x() >= 0 && p.x() < maxX && p.y() > 0 && p.y() <= maxY;
    if (!inside) {
        // Past the bottom limit nothing moves; past the right or top edge it
        // stops there, and the proposal with it.
        if (p.y() > maxY) {
            return;
        }
        p.setX(std::min(p.x(), maxX));
        p.setY(std::max(p.y(), 0.0));
        // The corrected place replaces the proposal, so a bar pushed left by a narrower chart does
        // not go back when the chart widens again.
        currentProposedPosition = p;
    }
    move(p.toPoint());
}

bool MouseTradingWidget::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the chart sends its last events (children removed)
    // from its base class's destructor, when it is no Chart any more and
    // QPointer<Chart>'s cast to one would be undefined.
    if (event->type() == QEvent::Resize && watched == chart.data()) {
        // The filter runs ahead of the chart's own resize handler, but width() and height()
        // already give the new size. The event is passed on afterwards, so the chart still handles
        // it.
        moveToProposedPosition();
    }
    return QWidget::eventFilter(watched, event);
}

void MouseTradingWidget::buttonSettingsAction() {
    if (!chart) {
        return;
    }
    if (ChartDelegate* panel = chart->delegate()) {
        panel->showChartPropertiesGroup(EPropertyGroupID::mouseTrading);
    }
}

void MouseTradingWidget::dragBegan(QPointF windowLocation) {
    // Both starting points are stored once per drag; dragMoved measures every move from them.
    downProposedLocation = currentProposedPosition;
    downEventLocation = windowLocation;
    if (chart) {
        chart->cursorType = ChartActionEnum::moveActive;
    }
    dragging = true;
    updateTradingFlag();
}

void MouseTradingWidget::dragMoved(QPointF windowLocation) {
    // Measured from the press and not from the last move, so corrections at a limit do not add up.
    // A bar proposed at (100, 50), pressed at (300, 200) and moved to (330, 210), is proposed at
    // (130, 60).
    currentProposedPosition = downProposedLocation + (windowLocation - downEventLocation);
    moveToProposedPosition();
}

void MouseTradingWidget::dragEnded() {
    if (chart) {
        chart->cursorType = ChartActionEnum::move;
    }
    dragging = false;
    // Trading may still rest after the release: mouseIn holds it while the pointer is over the
    // bar.
    updateTradingFlag();
}

void MouseTradingWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // Moving on to a child such as the grip or an editor sends the bar no leave event, so the flag
    // covers its children too.
    mouseIn = true;
    updateTradingFlag();
}

void MouseTradingWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseIn = false;
    updateTradingFlag();
}

void MouseTradingWidget::updateTradingFlag() {
    if (const std::shared_ptr<ChartTradingRenderer> trading = trading_.lock()) {
        trading->tradingWidgetProcessing = mouseIn || dragging;
    }
}

} // namespace quantelo
