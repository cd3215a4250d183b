/*
 * Draws the strip in one pass: the quote's high and low become two texts, the wider text sets a
 * shared box width, and from that width and the current price the boxes, range line, knobs and
 * marker are placed and filled. Two things last between drawings: the formatted texts, remade when
 * the symbol or a price changes, and the last box width, which damps small changes. The texts have
 * to be measured before the geometry can be worked out.
 */
#include "market/superdom/SuperDomIndicatorRenderer.h"

#include "accounts/Account.h"
#include "controls/views/Font.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "market/depth/DepthText.h"
#include "market/superdom/SuperDOMView.h"

#include <QPainter>

#include <cmath>

namespace quantelo {

// With `previousWidth` at 60 and the default padding of 4, a text 48 wide needs 56, only 4 less,
// so 60 stays; a text 47 wide needs 55, which is taken. The comparison is with the width kept, not
// with the last one asked for, so a slow shrink still takes effect once it adds up to 5.
double SuperDomIndicatorRenderer::boxWidth(double widestText) {
    const double width = widestText + 2 * textPadding;
    if (!(previousWidth - width < 5 && width < previousWidth)) {
        previousWidth = width;
    }
    return previousWidth;
}

SuperDomIndicatorRenderer::Geometry SuperDomIndicatorRenderer::geometry(double boxWidth, double textHeight,
                                                                        double low, double high,
                                                                        double current) const {
    Geometry made;
    const double top = rectangle.top() + (stripHeight - textHeight) / 2;
    made.lowBox = QRectF(contentPadding, top, boxWidth, textHeight);
    made.highBox = QRectF(rectangle.right() - contentPadding - boxWidth, top, boxWidth, textHeight);
    const double lineWidth = (made.highBox.left() - made.lowBox.right()) - 2 * indicatorHeigh;
    // Boxes that leave no room return here with the line, knobs and marker unset, which is why the
    // drawing tests the optionals before it reads them.
    if (lineWidth <= 0) {
        return made;
    }
    const QRectF line(made.lowBox.right() + contentPadding, rectangle.center().y() - indicatorHeigh / 2,
                      lineWidth, indicatorHeigh);
    made.line = line;
    made.lowKnob = QRectF(line.left(), line.top(), knobWidth, line.height());
    made.highKnob = QRectF(line.right() - knobWidth, line.top(), knobWidth, line.height());
    if (low < current && current < high) {
        const double offset = std::round((current - low) * line.width() / (high - low));
        made.marker = QRectF(line.left() + offset - knobWidth / 2, line.top(), knobWidth, line.height());
    }
    return made;
}

// The returned reference holds until a call with another symbol or price. NaN equals nothing, so a
// NaN high or low has the texts made again at each call.
SuperDomIndicatorRenderer::Texts&
SuperDomIndicatorRenderer::textsFor(const std::shared_ptr<const SymbolInfo>& symbol, double high,
                                    double low) {
    // The same symbol by owner (held weakly: a new symbol at a gone one's
    // address is another symbol).
    if (texts_ && !texts_->symbol.owner_before(symbol) && !symbol.owner_before(texts_->symbol) &&
        texts_->highPrice == high && texts_->lowPrice == low) {
        return *texts_;
    }
    if (!font_) {
        font_ = Font::face(Font::regularFaceName(), 10);
    }
    const auto format = [&](double price) {
        return QString::fromStdString(
            symbol->formatPrice(price, false, true, std::nullopt, false, CurrencySymbolFormat::none));
    };
    Texts made;
    made.symbol = symbol;
    made.highPrice = high;
    made.lowPrice = low;
    made.high = DepthText(format(high), *font_, QColor(), Qt::AlignHCenter);
    made.low = DepthText(format(low), *font_, QColor(), Qt::AlignHCenter);
    // Measured and laid out once for all the days' prices seen lately.
    textLayouts_.share(made.high);
    textLayouts_.share(made.low);
    texts_ = std::move(made);
    return *texts_;
}

void SuperDomIndicatorRenderer::draw(QPainter& painter) {
    auto* view = qobject_cast<SuperDOMView*>(depthView());
    if (view == nullptr || !view->showDayHighLow) {
        return;
    }
    painter.save();
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The background goes down before the data is checked, so without a symbol, account or quote
    // the strip is a plain band.
    painter.fillRect(rectangle, view->domBackgroundColor.currentColor());
    const QuoteSnapshot quote = view->symbol ? view->symbol->quote() : nullptr;
    if (!view->symbol || !view->account || !quote) {
        painter.restore();
        return;
    }
    const std::int64_t accountID = view->account->accountID;
    const double high = quote->highPrice(accountID);
    const double low = quote->lowPrice(accountID);
    Texts& texts = textsFor(view->symbol, high, low);
    DepthText& highText = texts.high;
    DepthText& lowText = texts.low;
    highText.setColor(view->highTextColor.currentColor());
    lowText.setColor(view->lowTextColor.currentColor());
    const double width = boxWidth(std::max(highText.width(), lowText.width()));
    const Geometry parts = geometry(width, lowText.height(), low, high, quote->currentPrice(accountID));

    const auto fillBox = [&](const QRectF& box, const QColor& colour) {
        painter.fillRect(QRectF(box.x(), box.y() + 1, box.width(), box.height() - 2), colour);
    };
    // Within the strip's own save: the two texts share their face.
    fillBox(parts.lowBox, view->lowBackground.currentColor());
    lowText.paint(painter, parts.lowBox);
    fillBox(parts.highBox, view->highBackground.currentColor());
    highText.paint(painter, parts.highBox);
    if (parts.line) {
        painter.fillRect(*parts.line, view->indicatorBackground);
        painter.fillRect(*parts.lowKnob, view->lowBackground.currentColor());
        painter.fillRect(*parts.highKnob, view->highBackground.currentColor());
    }
    // Painted last so that it stays visible over a knob when the price is close to the low or the
    // high.
    if (parts.marker) {
        painter.fillRect(*parts.marker, view->currentBackground);
    }
    painter.restore();
}

} // namespace quantelo
