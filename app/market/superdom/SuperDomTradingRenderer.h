#pragma once

#include "foundation/numbers/Decimal.h"
#include "market/depth/DepthBaseRenderer.h"
#include "market/depth/DepthText.h"
#include "market/superdom/LadderServices.h"
#include "market/superdom/TradingObjectKey.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quantelo {

class ChartTradingDelegate;
class DomTradingObject;
class MarketOperation;
class DomTradingObjectBase;
class DomTradingObjectsBox;
class EventMonitor;
class Order;
class Position;
class SuperDOMView;
class SuperDomRow;
enum class OperationPriority;
enum class ProductType : std::int64_t;
struct DomMarkerSettings;
struct Notification;

// The ladder's order and position markers on the trading layer: the registry
// that keeps one marker per order, position and protective level of the
// ladder's instrument and account, filed into boxes by side and price row,
// in step with the server's news (refusals and rejects put changed markers
// back at the cached prices); and the trading done by pointer over them.
// Markers are refreshed from the data cache's copy, never from a notice's
// object. Main thread only.
class SuperDomTradingRenderer : public DepthBaseRenderer {
public:
    using BoxTable = std::unordered_map<std::int64_t, std::shared_ptr<DomTradingObjectsBox>>;

    explicit SuperDomTradingRenderer(DepthView* depthView);
    ~SuperDomTradingRenderer() override;

    // Captions of the add-stop-loss and add-take-profit buttons.
    std::optional<DepthText> attributedSL;
    std::optional<DepthText> attributedTP;
    double contentPadding = 3;
    QColor buyDividerColor;
    QColor sellDividerColor;
    QColor pendingDividerColor;
    QColor buyNotActiveBkg;
    QColor buyActiveBkg;
    QColor sellNotActiveBkg;
    QColor sellActiveBkg;
    QColor pendingBkg;
    QColor pendingBkgActive;
    QColor highlightedBkg;
    QColor buyTextColor;
    QColor sellTextColor;
    QColor pendingTextColor;
    QColor contentTextColor = Qt::white;
    // The information text and captions on a plain box, whose background is
    // the pale side colour in the light theme: the theme's ink.
    QColor plainContentTextColor;
    // Boxes by price in ticks: order-side markers (orders, their stop-limit
    // legs and every protective level) and positions, by side.
    BoxTable buyOrderBoxesByTicks;
    BoxTable sellOrderBoxesByTicks;
    BoxTable buyPositionBoxesByTicks;
    BoxTable sellPositionBoxesByTicks;
    // Every live marker; owns them.
    std::unordered_map<TradingObjectKey, std::shared_ptr<DomTradingObject>> tradingObjectsByKey;
    QImage positionBuyImg;
    QImage positionSellImg;
    QImage positionLinkedImg;
    QImage orderBuyImg;
    QImage orderSellImg;
    QImage orderLinkedImg;
    QImage closeBuyImg;
    QImage closeSellImg;
    QImage infoBuyImg;
    QImage infoSellImg;
    QImage trailingBuyImg;
    QImage trailingSellImg;
    QImage trailingActiveImg;
    QImage linkedBuyImg;
    QImage linkedSellImg;
    QImage linkedActiveImg;
    bool mousePressed = false;
    QRectF slRect;
    bool inSLRect = false;
    QRectF tpRect;
    bool inTPRect = false;
    std::shared_ptr<DomTradingObject> sltpParentObject;
    std::shared_ptr<DomTradingObjectsBox> selectedTradingBox;
    // The marker or box under the pointer.
    std::shared_ptr<DomTradingObjectBase> hoveredTradingBase;
    // The box whose member list is open.
    std::shared_ptr<DomTradingObjectsBox> infoTradingBox;
    std::shared_ptr<DomTradingObjectBase> mouseDownObject;
    // Where the last press was: a drag holds the box where it was grabbed.
    QPointF mouseDownLocation;
    std::unordered_set<std::shared_ptr<DomTradingObject>> hightlightedSet;
    std::shared_ptr<SuperDomRow> hoveredRow;
    // The box being dragged.
    std::shared_ptr<DomTradingObjectsBox> movingTradingBox;
    // A drag was discarded: the next refresh of a marker files it again.
    bool discardModify = false;
    // Seconds on the view's clock of the last profit redraw.
    double lastUpdate = 0;
    double minUpdateTime = 0.5;
    bool timerScheduled = false;

    // Takes the session's services (and follows its centre's news).
    void setServices(const LadderServices& services);
    const LadderServices& services() const { return services_; }
    // The theme's colours and the captions again.
    void applyColors();

    // Registers the marker and files it at its current row.
    void addObject(const std::shared_ptr<DomTradingObject>& marker);
    // Takes the marker out of its box; `fully` also forgets it.
    void removeObject(std::int64_t id, TradingObjectType type, bool fully);
    // Re-reads a registered marker from its operation.
    void updateObject(std::int64_t id, TradingObjectType type);
    void updatePositionObjects(const std::shared_ptr<const Position>& position);
    void updateOrderObjects(const std::shared_ptr<const Order>& order);
    void removeOrderObjects(const Order& order);
    // Forgets every marker and makes them again from the data cache.
    void reloadTradingObjects();
    // Redraws the trading layer for new profits, at most twice a second.
    void refreshPositionMarkers();
    // Ends a drag: the dragged markers go back to the server's prices.
    void discardMovingTradingBox();

    // The notices the renderer follows.
    void orderChanged(const Notification& notification);
    void orderRemoved(const Notification& notification);
    void positionChanged(const Notification& notification);
    void positionRemoved(const Notification& notification);
    void updatePositions();
    void processBusinessReject();

    // The marker of the key, or nullptr.
    std::shared_ptr<DomTradingObject> object(std::int64_t id, TradingObjectType type) const;

    // ---- Committing moves and hover
    // Sends the markers' new rows: one position modification per moved
    // marker of a position, the orders' modifications as one batch. A
    // changed marker stays pending at its new row until the answer; one at
    // an invalid row goes back at once.
    void applyMovedObjects(const std::vector<std::shared_ptr<DomTradingObject>>& markers);
    // A copy of the marker's order at its new row, with the protection its
    // family describes; an empty order for a marker without one.
    Order makeModifiedOrder(const DomTradingObject& marker) const;
    // Writes the stop loss, its limit and the take profit of the root's
    // family into the copy.
    void applyProtection(MarketOperation& copy, const DomTradingObject& root) const;
    // Finds the row, marker and buttons under the pointer again; true when
    // something the trading layer draws changed (the row and cell under the
    // pointer are the cursor layer's).
    bool updateHover();
    // The family drawn highlighted: the hovered or selected marker's root
    // with its protective and linked markers; empty for a lone marker.
    std::unordered_set<std::shared_ptr<DomTradingObject>> highlightedObjects() const;

    // ---- Drawing
    // The markers' boxes and buttons; the grid is drawGrid's.
    void draw(QPainter& painter) override;
    // The row and column lines over the boxes: drawn straight onto the
    // screen over the trading layer's picture, so that the picture holds
    // only the boxes.
    void drawGrid(QPainter& painter) const;
    // A box of one marker with its kind's caption (the cursor layer's
    // dragged box and the info list draw through these too).
    void drawSingleObjectBox(const QRectF& rect, QPainter& painter, DomTradingObjectBase& item, bool inList);
    void drawTradingBox(const QRectF& rect, QPainter& painter, const QString* countCaption,
                        const QString* typeCaption, const QString& infoText, DomTradingObjectBase& item,
                        bool inList);
    struct BoxStyle {
        const QImage* mainImage = nullptr;
        QColor captionColor;
        QColor dividerColor;
        const QImage* secondImage = nullptr;
    };
    BoxStyle boxStyle(const DomTradingObjectBase& item, bool linked) const;
    bool isInHighlightedSet(const DomTradingObjectBase& item) const;
    void drawSLTPButtons(QPainter& painter);

    // ---- Pointer trading
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processRightMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    // The second release of a double click: it may select or open the
    // list, but it trades nothing (the first release did).
    bool processDoubleClick(ChartMouseEvent& event) override;
    bool processMouseMove(ChartMouseEvent& event) override;
    bool processMouseDragged(ChartMouseEvent& event) override;
    // The first drag event moves the pressed box's markers into
    // `movingTradingBox`.
    void startMoving(const ChartMouseEvent& event);
    // Ends a drag: over a row the markers are sent, elsewhere they go back.
    void endMoving();
    // The stop loss or take profit a press on the highlighted marker's
    // button begins, at the hovered row.
    std::shared_ptr<DomTradingObject> makeTempProtectiveObject(TradingObjectType type);
    std::shared_ptr<DomTradingObject> makeTempSLLObject(const std::shared_ptr<DomTradingObject>& parent,
                                                        std::int64_t priceInTicks);
    // Closes the positions, cancels the orders and clears the protective
    // levels of the box, one request of each kind.
    void closeBoxContents(const DomTradingObjectsBox& box);
    // Switches the stop loss of the box or marker between trailing and fixed.
    void toggleTrailing(DomTradingObjectBase& item);
    // A limit (Shift: stop or stop limit) at the row on the pointer's side.
    void placeOrderByClick(const SuperDomRow& row);
    // Stable: lifo newest first, fifo oldest first, maxVolume largest
    // amount × price first.
    static void sortOrdersByPriority(std::vector<Order>& orders, OperationPriority priority);
    // Stop losses are stop-limit orders: the setting and the broker's offer.
    bool stopLimitMode() const;
    Decimal limitOffsetTicks() const;
    // The product type the trading checks use: the trade column's while it
    // shows, else general.
    ProductType productType() const;

private:
    SuperDOMView* domView() const;
    bool matches(const class MarketOperation& operation) const;
    BoxTable& tableFor(const DomTradingObject& marker);
    void takeOutOfBox(const DomTradingObject& marker);
    void fileInBox(const std::shared_ptr<DomTradingObject>& marker);
    std::shared_ptr<DomTradingObject> registered(const std::shared_ptr<DomTradingObject>& marker);
    void markTradingLayer();
    void loadImages();
    bool release(ChartMouseEvent& event, bool secondOfDouble);
    void paintRowBox(const QRectF& rect, QPainter& painter, DomTradingObjectsBox& box);
    // Puts a marker's group back at the server's prices.
    void restore(const DomTradingObject& marker);
    std::shared_ptr<ChartTradingDelegate> delegate() const;
    Decimal priceOfTicks(double ticks) const;

    LadderServices services_;
    std::shared_ptr<const DomMarkerSettings> markerSettings_;
    std::vector<ObserverRegistration> observers_;
    std::unique_ptr<EventMonitor> eventMonitor_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quantelo
