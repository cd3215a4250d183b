#pragma once

#include <QFont>
#include <QRectF>

#include <optional>

namespace quantelo {

// The centring rule of the single-line fields: text drawn vertically centred
// in a field taller than the text, with a small horizontal padding.
class CentredTextFieldCell {
public:
    explicit CentredTextFieldCell(double paddingLeftRight = 0) : paddingLeftRight(paddingLeftRight) {}

    double paddingLeftRight = 0;

    // The text rect of `rect` for the font (none: a zero-height text): when
    // the rect is taller than the font's height, inset by the padding left
    // and right and by half the spare height top and bottom, rounded outward
    // to whole pixels; otherwise the rect unchanged.
    QRectF centredRect(const QRectF& rect, const std::optional<QFont>& font) const;
};

// The same rule with a padding of 3: the cell of the kxColoring and
// connection looks of KXTextEdit.
class CentredTextFieldCellWithPadding : public CentredTextFieldCell {
public:
    CentredTextFieldCellWithPadding() : CentredTextFieldCell(3) {}
};

} // namespace quantelo
