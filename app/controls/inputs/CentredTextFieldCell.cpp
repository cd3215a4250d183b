/*
 * Works out where one line of text sits in a taller field; a rectangle without spare height comes
 * back untouched.
 */
#include "controls/inputs/CentredTextFieldCell.h"

#include <QFontMetricsF>

#include <cmath>

namespace quantelo {

QRectF CentredTextFieldCell::centredRect(const QRectF& rect, const std::optional<QFont>& font) const {
    const double textHeight = font ? QFontMetricsF(*font).height() : 0.0;
    const double spare = (rect.height() - textHeight) / 2;
    if (spare <= 0) {
        return rect;
    }
    const QRectF inset = rect.adjusted(paddingLeftRight, spare, -paddingLeftRight, -spare);
    // Height 20 and text height 15 leave 2.5 at each end: top 2.5 becomes 2, bottom 17.5 becomes
    // 18.
    const double left = std::floor(inset.left());
    const double top = std::floor(inset.top());
    return QRectF(left, top, std::ceil(inset.right()) - left, std::ceil(inset.bottom()) - top);
}

} // namespace quantelo
