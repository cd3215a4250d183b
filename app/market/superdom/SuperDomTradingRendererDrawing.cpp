// The trading renderer's drawing: the boxes of every visible row, the
// buttons of the highlighted one, the add-stop-loss and add-take-profit
// buttons and the grid. Screen coordinates grow downwards while prices rise
// upwards: the row above a marker on screen is one tick higher.

#include "market/superdom/SuperDomTradingRenderer.h"

#include "instruments/SymbolInfo.h"
#include "market/superdom/DomTradingObject.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomGridFill.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "protocol/LocalizationUtils.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "trading/Order.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <QHash>
#include <QPainter>
#include <QStaticText>

#include <cmath>
#include <optional>
#include <vector>

namespace quantelo {

namespace {

// Halves go away from zero, so 10.5 becomes 11. Boxes, images and dividers pass through here to
// start on whole points, since the aliased fills and lines would otherwise shift by a pixel from
// row to row.
double nearest(double value) { return std::round(value); }

// The first member of a box, or the marker itself.
const DomTradingObject* referenceOf(const DomTradingObjectBase& item) {
    if (const auto* marker = dynamic_cast<const DomTradingObject*>(&item)) {
        return marker;
    }
    if (const auto* box = dynamic_cast<const DomTradingObjectsBox*>(&item)) {
        // An empty box gives nullptr, so the result has to be tested before its key is read.
        return box->marketOperations.empty() ? nullptr : box->marketOperations.begin()->second.get();
    }
    return nullptr;
}

// The one marker behind the item: itself, or the single member of a box.
const DomTradingObject* singleMarker(const DomTradingObjectBase& item) {
    if (const auto* marker = dynamic_cast<const DomTradingObject*>(&item)) {
        return marker;
    }
    if (const auto* box = dynamic_cast<const DomTradingObjectsBox*>(&item)) {
        // Null here means "no single marker", which covers a box of several members as well as an
        // empty one. Callers use it to tell a lone marker from a group.
        return box->marketOperations.size() == 1 ? box->marketOperations.begin()->second.get() : nullptr;
    }
    return nullptr;
}

// Depends on the order of the enumerators: sl and everything declared after it counts as
// protective. A new kind that is not protective has to be declared before sl.
bool isProtectiveKind(TradingObjectType type) { return type >= TradingObjectType::sl; }

// Laid-out captions by text in the last face used: the boxes of a ladder
// repeat few texts ("Lmt", "1 GTC", the counts), so each is shaped once.
// Main thread only.
struct CaptionCache {
    std::optional<QFont> face;
    // Empty until the first call of text(), and it belongs to the face of the last call. Read it
    // only after asking for a text in the font you mean, as captionSize and drawCaption do.
    std::optional<QFontMetricsF> metrics;
    QHash<QString, QStaticText> texts;

    // The reference points into the table, so it must not be kept past the next call, which may
    // empty the table.
    const QStaticText& text(const QString& words, const QFont& font) {
        // A laid-out text carries the glyph positions of one face. When the font changes, the old
        // layouts and metrics are useless and go together.
        if (!face || *face != font) {
            face = font;
            metrics.emplace(font);
            texts.clear();
        }
        // Bounds the memory taken by texts that keep changing. The test comes before the
        // insertion, so the table can reach 513 entries; the next call then empties it whole, and
        // later captions are shaped again as they are needed.
        if (texts.size() > 512) {
            texts.clear();
        }
        auto found = texts.find(words);
        if (found == texts.end()) {
            QStaticText made(words);
            // The default format guesses, and would read a caption that looks like markup as rich
            // text.
            made.setTextFormat(Qt::PlainText);
            // Lays the text out for this font now, because the callers read its size before
            // anything is drawn.
            made.prepare(QTransform(), font);
            found = texts.insert(words, made);
        }
        return *found;
    }
};

CaptionCache& captions() {
    static CaptionCache cache;
    return cache;
}

QSizeF captionSize(const QString& text, const QFont& font) {
    // This call comes first because it also brings the shared metrics to the font. The width is
    // the text's own, but the height is the face's line height, so captions with different letters
    // sit on the same baseline in a row.
    const QStaticText& laid = captions().text(text, font);
    return QSizeF(laid.size().width(), captions().metrics->height());
}

// Centred in the box, cut at its tail when wider.
void drawCaption(QPainter& painter, const QString& text, const QFont& font, const QColor& colour,
                 const QRectF& box) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The painter must hold the same font the text was prepared with, or the cached layout would
    // not fit it. The font and pen stay set afterwards; the drawing methods wrap their work in
    // save and restore.
    painter.setFont(font);
    painter.setPen(colour);
    const QStaticText& laid = captions().text(text, font);
    const double width = laid.size().width();
    if (width <= box.width()) {
        // A caption 40 wide in a box 60 wide starts 10 points in. Vertically it begins at the top
        // of the box, so the caller does the vertical centring.
        painter.drawStaticText(QPointF(box.left() + (box.width() - width) / 2, box.top()), laid);
    } else {
        painter.drawText(box, static_cast<int>(Qt::AlignHCenter | Qt::AlignTop),
                         captions().metrics->elidedText(text, Qt::ElideRight, box.width()));
    }
    // Back to aliased drawing, which the fills and one-point lines that follow expect.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// An image's size in points.
QSizeF imageSize(const QImage& image) {
    if (image.isNull()) {
        return {};
    }
    // An image 32 pixels wide with a device pixel ratio of 2 takes 16 points.
    return QSizeF(image.size()) / image.devicePixelRatio();
}

void verticalLine(QPainter& painter, const QColor& colour, double x, double top, double bottom) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
}

} // namespace

// Works on the set that draw() fills before the first box is painted. A box belongs to the family
// as soon as one of its members does, even if the others are unrelated.
bool SuperDomTradingRenderer::isInHighlightedSet(const DomTradingObjectBase& item) const {
    if (hightlightedSet.empty()) {
        return false;
    }
    if (const auto* box = dynamic_cast<const DomTradingObjectsBox*>(&item)) {
        for (const auto& [key, member] : box->marketOperations) {
            if (hightlightedSet.count(member) != 0) {
                return true;
            }
        }
        return false;
    }
    // The set is keyed by shared pointers and the item arrives as a plain reference, so it can't
    // be looked up and is compared by address instead.
    for (const auto& member : hightlightedSet) {
        if (member.get() == &item) {
            return true;
        }
    }
    return false;
}

// Chooses images and colours in rising precedence: side, then pending, then linked. An item
// without a first member is styled as an order.
SuperDomTradingRenderer::BoxStyle SuperDomTradingRenderer::boxStyle(const DomTradingObjectBase& item,
                                                                    bool linked) const {
    BoxStyle style;
    const DomTradingObject* reference = referenceOf(item);
    // The first member speaks for the whole box. That holds because positions and order-side
    // markers are filed in separate tables and so don't share a box.
    const bool position = reference != nullptr && reference->key.type == TradingObjectType::position;
    const bool pending = item.isPending();
    const bool buy = item.isBuy();
    if (position) {
        style.mainImage = pending ? &positionLinkedImg : buy ? &positionBuyImg : &positionSellImg;
        style.captionColor = pending ? pendingTextColor : buy ? buyTextColor : sellTextColor;
        style.dividerColor = pending ? pendingDividerColor : buy ? buyDividerColor : sellDividerColor;
        // A linked position borrows the pending image and caption colour, while its divider keeps
        // the colour chosen above. Linked orders below do the same.
        if (linked) {
            style.mainImage = &positionLinkedImg;
            style.captionColor = pendingTextColor;
        }
        return style;
    }
    const DomTradingObject* single = singleMarker(item);
    // A single protective level has no image and is told apart by its type caption alone. Several
    // of them in one box get the order image again, since singleMarker then gives nullptr.
    const bool loneProtective = single != nullptr && isProtectiveKind(single->key.type);
    style.mainImage = loneProtective ? nullptr
                      : pending      ? &orderLinkedImg
                      : buy          ? &orderBuyImg
                                     : &orderSellImg;
    style.captionColor = pending ? pendingTextColor : buy ? buyTextColor : sellTextColor;
    style.dividerColor = pending ? pendingDividerColor : buy ? buyDividerColor : sellDividerColor;
    // The limit part of a working order's stop loss shows the link image.
    bool second = false;
    if (single != nullptr) {
        const auto up = single->parent();
        const auto further = up ? up->parent() : nullptr;
        if (further) {
            const auto* order = dynamic_cast<const Order*>(up->parent()->marketOperation.get());
            second = order != nullptr && order->orderType != OrderType::stopLimit;
        }
    }
    if (second) {
        style.secondImage = pending ? &linkedActiveImg : buy ? &linkedBuyImg : &linkedSellImg;
    }
    if (linked) {
        style.mainImage = loneProtective ? nullptr : &orderLinkedImg;
        style.captionColor = pendingTextColor;
        if (second) {
            style.secondImage = &linkedActiveImg;
        }
    }
    return style;
}

void SuperDomTradingRenderer::draw(QPainter& painter) {
    SuperDOMView* view = domView();
    if (view == nullptr || !view->series || !view->buyColumn || !view->sellColumn) {
        return;
    }
    // Stamped on every pass, so a redraw made for another reason, such as hovering, also counts as
    // the last one.
    lastUpdate = view->now();
    painter.save();
    // Cleared before the boxes because only a highlighted box sets them again. Left alone, the
    // buttons of the previous pass would still be drawn and would still answer to the pointer.
    slRect = QRectF();
    tpRect = QRectF();
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Has to be ready before the first box, since each box asks isInHighlightedSet for its
    // colours.
    hightlightedSet = highlightedObjects();

    const double height = view->rowHeight;
    // The sell column lies after the buy, price and size columns: widths of 80, 60 and 90 put its
    // start at 230.
    const double sellStart = view->buyColumn->width + view->priceColumn->width + view->sizeColumn->width;
    const auto paintSide = [&](double start, double columnWidth,
                               const std::shared_ptr<DomTradingObjectsBox>& orderBox,
                               const std::shared_ptr<DomTradingObjectsBox>& positionBox, double top) {
        const bool orders = orderBox && !orderBox->marketOperations.empty();
        const bool positions = positionBox && !positionBox->marketOperations.empty();
        // Orders and positions of one side and row share the column with a gap of 3. In a column
        // 103 wide each box gets 50: orders from 0 to 50, positions from 53 to 103. A box on its
        // own takes the full width.
        const double w = orders && positions ? (columnWidth - 3) * 0.5 : columnWidth;
        double x = start;
        if (orders) {
            const QRectF box(x, top, w, height);
            paintRowBox(box, painter, *orderBox);
            x = box.right() + 3;
        }
        if (positions) {
            paintRowBox(QRectF(x, top, w, height), painter, *positionBox);
        }
    };
    for (const auto& row : view->series->superDomRows) {
        const double top = row->rowRect.top();
        paintSide(0, view->buyColumn->width, row->buyOrderBox, row->buyPositionBox, top);
        paintSide(sellStart, view->sellColumn->width, row->sellOrderBox, row->sellPositionBox, top);
    }
    // By now each box has restored its own clip, so the buttons can spread over the neighbouring
    // rows and are cut only at the ladder's rectangle.
    drawSLTPButtons(painter);
    painter.restore();
}

// Changes no state of the renderer, so it can run on its own, without a draw() of the boxes before
// it.
void SuperDomTradingRenderer::drawGrid(QPainter& painter) const {
    const SuperDOMView* view = domView();
    if (view == nullptr || !view->series) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The lines as fills one point wide: the pixels an aliased line of one
    // point covers (a column line at x takes the point from x - 0.5, a row
    // line through the pixels' centres its row), without stroking them one
    // by one.
    const QColor grid = view->gridColor.currentColor();
    std::vector<QRectF> lines;
    lines.reserve(view->columns.size() + view->series->superDomRows.size());
    double x = 0;
    for (std::size_t index = 0; index < view->columns.size(); ++index) {
        // Lines stand between columns, with none at the left edge. Columns of 80 and 60 give one
        // line, filled from 79.5 to 80.5.
        if (index > 0) {
            lines.emplace_back(x - 0.5, rectangle.top(), 1, rectangle.height());
        }
        x += view->columns[index]->width;
    }
    const double left = nearest(rectangle.left());
    // The added point takes in the pixel at the right edge: a rectangle from 0 to 400 gives a
    // width of 401. What sticks out is cut by the clip.
    const double width = nearest(rectangle.right()) - left + 1;
    for (const auto& row : view->series->superDomRows) {
        lines.emplace_back(left, nearest(row->rowRect.top()), width, 1);
    }
    // Straight into the picture where that gives the painter's pixels.
    if (!fillLinesStraight(painter, rectangle, lines, grid)) {
        // The painter's route when the direct fill reports false. It walks the same list, so both
        // routes draw the same lines.
        for (const QRectF& line : lines) {
            painter.fillRect(line, grid);
        }
    }
    painter.restore();
}

// Hands on the box, not its single marker, as the item: the texts come from the marker, while the
// hit areas and hover flags are kept on the box. Expects at least one member, which draw() checks;
// an empty box would show a count of 0.
void SuperDomTradingRenderer::paintRowBox(const QRectF& rect, QPainter& painter, DomTradingObjectsBox& box) {
    if (box.marketOperations.size() == 1) {
        DomTradingObject& single = *box.marketOperations.begin()->second;
        if (single.key.type == TradingObjectType::position) {
            // A null caption pointer leaves out that part and its padding, so a single position
            // shows its image and information text alone.
            drawTradingBox(rect, painter, nullptr, nullptr, single.infoText(), box, false);
        } else {
            drawSingleObjectBox(rect, painter, box, false);
        }
        return;
    }
    const QString count = QString::number(box.marketOperations.size());
    drawTradingBox(rect, painter, &count, nullptr, box.infoText(), box, false);
}

void SuperDomTradingRenderer::drawSingleObjectBox(const QRectF& rect, QPainter& painter,
                                                  DomTradingObjectBase& item, bool inList) {
    // Accepts a marker or a box of one. Anything else is left unpainted, and its hit areas stay as
    // they were.
    const DomTradingObject* marker = singleMarker(item);
    if (marker == nullptr) {
        return;
    }
    // Null when the operation behind the marker is not an Order, so each use below tests it.
    const auto* order = dynamic_cast<const Order*>(marker->marketOperation.get());
    std::string caption;
    switch (marker->key.type) {
    case TradingObjectType::order:
    case TradingObjectType::stopLimit:
        if (order != nullptr) {
            caption = LocalizationUtils::shortOrderTypeText(order->orderType, !order->isOpen,
                                                            marker->key.type == TradingObjectType::stopLimit);
        }
        break;
    // Leaves the caption empty. Its pointer is still passed on, so the box keeps the caption's
    // padding. Single positions of the ladder's rows don't come this way; paintRowBox draws them
    // directly.
    case TradingObjectType::position: break;
    case TradingObjectType::sl:
        // An activated stop loss of an order reads as a stop limit. One that isn't activated, or
        // whose operation is not an Order, reads as a stop.
        caption = LocalizationUtils::shortOrderTypeText(
            order != nullptr && order->isActivated ? OrderType::stopLimit : OrderType::stop, true, false);
        break;
    case TradingObjectType::tp:
        caption = LocalizationUtils::shortOrderTypeText(OrderType::limit, true, false);
        break;
    case TradingObjectType::sll:
        caption = LocalizationUtils::shortOrderTypeText(OrderType::stopLimit, true, false);
        break;
    }
    const QString type = QString::fromStdString(caption);
    drawTradingBox(rect, painter, nullptr, &type, marker->infoText(), item, inList);
}

// Paints one box from left to right and, in the same pass, records on the item where the box and
// its buttons lie and which of them the pointer is in. The hit areas are thus as fresh as the last
// drawing, and a change to the layout here moves them too.
void SuperDomTradingRenderer::drawTradingBox(const QRectF& rect, QPainter& painter,
                                             const QString* countCaption, const QString* typeCaption,
                                             const QString& infoText, DomTradingObjectBase& item,
                                             bool inList) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    const QPointF cursor = view->cursorPosition;
    item.inRect = rect.contains(cursor);
    painter.save();
    painter.setClipRect(rect);
    item.boxRect = rect;

    bool highlighted = false;
    // While a member list is open, the ladder's boxes no longer react to hovering: the highlight
    // goes to the box that owns the list and to the list entry under the pointer.
    if (infoTradingBox) {
        highlighted = &item == infoTradingBox.get() || (inList && rect.contains(cursor) && view->mouseIn);
    } else {
        // The item's own button areas still date from the previous pass. They keep the box
        // highlighted when the pointer leaves it for its stop-loss or take-profit button; without
        // them the button would vanish on the way. A box covered by a button already placed in
        // this pass doesn't light up beneath it.
        highlighted = &item == selectedTradingBox.get() ||
                      (view->mouseIn && view->mouseTradingEnabled &&
                       ((rect.contains(cursor) && !slRect.contains(cursor) && !tpRect.contains(cursor)) ||
                        item.slRect.contains(cursor) || item.tpRect.contains(cursor)));
    }
    const bool linked = isInHighlightedSet(item);
    const BoxStyle style = boxStyle(item, linked);
    const bool buy = item.isBuy();
    // `a` is the ground of the box and its buttons, `b` that of the button under the pointer.
    // Highlighting swaps the side's two colours, so a hovered button stands out from the box
    // around it.
    QColor a;
    QColor b;
    if (item.isPending()) {
        a = pendingBkgActive;
        b = pendingBkg;
    } else if (buy) {
        a = highlighted ? buyActiveBkg : buyNotActiveBkg;
        b = highlighted ? buyNotActiveBkg : buyActiveBkg;
    } else {
        a = highlighted ? sellActiveBkg : sellNotActiveBkg;
        b = highlighted ? sellNotActiveBkg : sellActiveBkg;
    }
    // Covers the full box, but the part right of the divider is filled again with `a` below. The
    // family colour therefore remains behind the image and captions only.
    painter.fillRect(rect, linked ? highlightedBkg : a);
    // White reads on the strong colours of a highlighted or pending box; a
    // plain box takes the theme's ink for its text and its side's colour for
    // its captions.
    const bool strong = highlighted || item.isPending();
    const QColor captionColour =
        highlighted && !item.isPending() && !linked ? contentTextColor : style.captionColor;
    const QColor infoColour = strong ? contentTextColor : plainContentTextColor;

    const QFont& font = view->rowFont;
    const double height = rect.height();
    double x = rect.left();
    if (countCaption != nullptr) {
        x += contentPadding;
        const QSizeF size = captionSize(*countCaption, font);
        // Centred, then raised by one point: with the row's top at 100, a height of 20 and a
        // caption 15 high, 100 + 2.5 - 1 = 101.5, rounded to 102.
        const QRectF box(x, nearest(rect.top() + (height - size.height()) * 0.5 - 1), size.width(),
                         size.height());
        drawCaption(painter, *countCaption, font, captionColour, box);
        x = box.right();
    }
    // Draws at the running x and moves x on by the image's width, so the calls must follow the
    // order on screen.
    const auto drawImage = [&](const QImage& image) {
        const QSizeF size = imageSize(image);
        if (!image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            painter.drawImage(QRectF(QPointF(x, nearest(rect.top() + (height - size.height()) * 0.5)), size),
                              image);
        }
        x += size.width();
    };
    if (style.mainImage != nullptr) {
        x = nearest(x + contentPadding);
        drawImage(*style.mainImage);
        if (style.secondImage != nullptr) {
            x = nearest(x);
            drawImage(*style.secondImage);
        }
    }
    if (typeCaption != nullptr) {
        x = nearest(x + contentPadding);
        const QSizeF size = captionSize(*typeCaption, font);
        const QRectF box(x, nearest(rect.top() + (height - size.height()) * 0.5 - 1), size.width(),
                         size.height());
        drawCaption(painter, *typeCaption, font, captionColour, box);
        x = box.right();
    }
    x += contentPadding;
    painter.fillRect(QRectF(x, rect.top(), rect.right() - x, height), a);
    // The half point puts the line in the middle of a pixel column: x = 37.4 gives a line at 37.5,
    // which fills the column from 37 to 38.
    verticalLine(painter, style.dividerColor, nearest(x) + 0.5, nearest(rect.top()), nearest(rect.bottom()));
    // Captions can use up a narrow box, and then no room is left for the information. A text that
    // is merely too wide is shortened by drawCaption.
    if (x < rect.right() && !infoText.isEmpty()) {
        const QSizeF size = captionSize(infoText, font);
        drawCaption(painter, infoText, font, infoColour,
                    QRectF(nearest(x), nearest(rect.top() + (height - size.height()) * 0.5 - 1),
                           rect.right() - x, size.height()));
    }

    // A plain box has no buttons, so their areas and flags must go. Stale ones would catch presses
    // on something no longer drawn, and an old stop-loss or take-profit area would light the box
    // up again in the next pass.
    if (!highlighted) {
        item.closeRect = QRectF();
        item.infoRect = QRectF();
        item.trailingRect = QRectF();
        item.tpRect = QRectF();
        item.slRect = QRectF();
        item.inCloseRect = false;
        item.inInfoRect = false;
        item.inTrailingRect = false;
        item.inSLRect = false;
        item.inTPRect = false;
        painter.restore();
        return;
    }

    // The add-stop-loss and add-take-profit buttons, painted after every
    // box over the neighbouring rows: for a buy the stop loss lies on the
    // row below, the take profit on the row above (one point over the box).
    const double rowHeight = view->rowHeight;
    // Both buttons take the width of the wider caption: with a padding of 3 and captions 30 and 42
    // wide, each is 48.
    const double buttonWidth =
        nearest(2 * contentPadding + std::max(attributedSL ? attributedSL->width() : 0.0,
                                              attributedTP ? attributedTP->width() : 0.0));
    // Kept as a shared pointer because it may become sltpParentObject, which outlives this pass.
    // For a bare marker it is null.
    const std::shared_ptr<DomTradingObject> first = [&]() -> std::shared_ptr<DomTradingObject> {
        if (const auto* box = dynamic_cast<const DomTradingObjectsBox*>(&item)) {
            return box->marketOperations.empty() ? nullptr : box->marketOperations.begin()->second;
        }
        return nullptr;
    }();
    if (item.canAddSL()) {
        // With a row 20 high and a buy box from 100 to 120, the stop loss lies from 120 to 140 and
        // the take profit from 81 to 101. For a sell the two change places, and the stop loss ends
        // exactly at the box's top.
        const QRectF button(rect.left(), buy ? rect.bottom() : rect.top() - rowHeight, buttonWidth,
                            rowHeight);
        // Stored twice: the renderer's copy is what drawSLTPButtons paints, the item's copy feeds
        // the highlight test of the next pass.
        slRect = button;
        item.slRect = button;
    } else {
        item.slRect = QRectF();
    }
    item.inSLRect = item.slRect.contains(cursor);
    if (item.inSLRect) {
        // Set only while the pointer is in the button and not cleared here, so the value means
        // something only together with the in-rect flags.
        sltpParentObject = first;
    }
    if (item.canAddTP()) {
        const QRectF button(rect.left(), buy ? rect.top() - rowHeight + 1 : rect.bottom(), buttonWidth,
                            rowHeight);
        tpRect = button;
        item.tpRect = button;
    } else {
        item.tpRect = QRectF();
    }
    item.inTPRect = item.tpRect.contains(cursor);
    if (item.inTPRect) {
        sltpParentObject = first;
    }

    double closeLeft = 0;
    item.closeRect = QRectF();
    item.trailingRect = QRectF();
    item.infoRect = QRectF();
    if (view->symbol && view->account) {
        // Without permission to trade, neither the close nor the trailing button is drawn, and
        // their areas stay empty, so no press can land on them.
        if (Validator::canPlaceOrder(*TradingContext::of(view->symbol.get()), view->symbol.get(),
                                     view->account.get(), true, true, productType())) {
            const QImage& image = buy ? closeBuyImg : closeSellImg;
            const QSizeF size = imageSize(image);
            // Sits at the right end and spans the row's full height, so the target is taller than
            // the image: a box ending at 103 with an image 16 wide gives a button from 87.
            item.closeRect =
                QRectF(nearest(rect.right() - size.width()), nearest(rect.top()), size.width(), height);
            item.inCloseRect = item.closeRect.contains(cursor);
            // The hover colour is held back while the mouse button is down. The same goes for the
            // other buttons.
            painter.fillRect(item.closeRect, mousePressed ? a : item.inCloseRect ? b : a);
            if (!image.isNull()) {
                painter.drawImage(QRectF(QPointF(item.closeRect.left(),
                                                 nearest(rect.top() + (height - size.height()) * 0.5)),
                                         size),
                                  image);
            }
            verticalLine(painter, style.dividerColor, item.closeRect.left() + 0.5, rect.top(), rect.bottom());
            closeLeft = item.closeRect.left();

            if (item.canBeTrailing()) {
                const QImage& trailing = item.isTrailingActive() ? trailingActiveImg
                                         : buy                   ? trailingBuyImg
                                                                 : trailingSellImg;
                if (!trailing.isNull()) {
                    const QSizeF tsize = imageSize(trailing);
                    item.trailingRect = QRectF(nearest(closeLeft - tsize.width()), nearest(rect.top()),
                                               tsize.width(), height);
                    item.inTrailingRect = item.trailingRect.contains(cursor);
                    painter.fillRect(item.trailingRect, mousePressed ? a : item.inTrailingRect ? b : a);
                    painter.drawImage(QRectF(QPointF(item.trailingRect.left(),
                                                     nearest(rect.top() + (height - tsize.height()) * 0.5)),
                                             tsize),
                                      trailing);
                    verticalLine(painter, style.dividerColor, item.trailingRect.left() + 0.5, rect.top(),
                                 rect.bottom());
                }
            }
        }
        if (item.isGroup()) {
            const QImage& info = buy ? infoBuyImg : infoSellImg;
            if (!info.isNull()) {
                const QSizeF isize = imageSize(info);
                item.infoRect =
                    QRectF(nearest(closeLeft - isize.width()), nearest(rect.top()), isize.width(), height);
                item.inInfoRect = item.infoRect.contains(cursor);
                const bool open = infoTradingBox && &item == infoTradingBox.get();
                // The box whose list is open keeps the hover colour wherever the pointer is, even
                // during a press.
                painter.fillRect(item.infoRect, (item.inInfoRect && !mousePressed) || open ? b : a);
                painter.drawImage(QRectF(QPointF(item.infoRect.left(),
                                                 nearest(rect.top() + (height - isize.height()) * 0.5)),
                                         isize),
                                  info);
                verticalLine(painter, style.dividerColor, item.infoRect.left() + 0.5, rect.top(),
                             rect.bottom());
            }
        }
    }
    // Read again for every button, including those skipped above: an empty rectangle contains no
    // point, so flags left over from the previous pass turn false here.
    item.inCloseRect = item.closeRect.contains(cursor);
    item.inInfoRect = item.infoRect.contains(cursor);
    item.inTrailingRect = item.trailingRect.contains(cursor);
    painter.restore();
}

void SuperDomTradingRenderer::drawSLTPButtons(QPainter& painter) {
    SuperDOMView* view = domView();
    if (view == nullptr) {
        return;
    }
    const QPointF cursor = view->cursorPosition;
    const auto button = [&](const QRectF& rect, bool& inside, const std::optional<DepthText>& caption) {
        // Set before the early return, so the flag of a button that isn't shown becomes false
        // instead of keeping its last value.
        inside = rect.contains(cursor);
        if (rect.isEmpty()) {
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(rect, inside && !mousePressed ? pendingBkgActive : pendingBkg);
        if (caption) {
            const double h = caption->height();
            // Centred and raised by one point like the captions of the boxes: a button at 140 and
            // 20 high puts a caption of 15 at 142.
            caption->draw(painter, QRectF(rect.left(), nearest((rect.height() - h) * 0.5 + rect.top() - 1),
                                          rect.width(), h));
        }
    };
    button(slRect, inSLRect, attributedSL);
    button(tpRect, inTPRect, attributedTP);
}

} // namespace quantelo
