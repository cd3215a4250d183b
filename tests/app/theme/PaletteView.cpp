/*
 * Paints the whole shared palette as a chart, with one row per colour group: the title on the
 * left, then a framed swatch for each entry. The constructor fixes the size from the group table,
 * and painting places its swatches through swatchRect, so both depend on the same layout
 * constants.
 */
#include "PaletteView.h"

#include "theme/Colors.h"

#include <QPainter>

#include <algorithm>

namespace quantelo::test {

PaletteView::PaletteView(QWidget* parent) : QWidget(parent) {
    // The group with the most entries decides the width, so no row is cut off.
    std::size_t widest = 0;
    for (const ColorGroupInfo& group : colorGroups()) {
        widest = std::max(widest, group.entries.size());
    }
    setFixedSize(2 * kMargin + kTitle + static_cast<int>(widest) * kSwatch,
                 2 * kMargin + static_cast<int>(kColorGroupCount) * kRow);
}

// A swatch is 4 pixels smaller than its cell, which leaves 2 pixels on either side, and it is
// centred in the row's height.
QRect PaletteView::swatchRect(int group, int position) {
    constexpr int side = kSwatch - 4;
    return {kMargin + kTitle + position * kSwatch + 2, kMargin + group * kRow + (kRow - side) / 2, side,
            side};
}

void PaletteView::paintEvent(QPaintEvent*) {
    const Colors& palette = Colors::shared();
    QPainter painter(this);
    painter.fillRect(rect(), palette.windowsBackground());
    int row = 0;
    for (const ColorGroupInfo& group : colorGroups()) {
        const QRect title(kMargin, kMargin + row * kRow, kTitle - kMargin, kRow);
        painter.setPen(palette.grayTextColor());
        // The length is passed along, so the title need not end in a null character.
        painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(group.title.data(), static_cast<qsizetype>(group.title.size())));
        int position = 0;
        for (ColorEntry entry : group.entries) {
            const QRect swatch = swatchRect(row, position++);
            // A frame keeps a swatch of the background's own colour visible.
            painter.setPen(palette.borderColor());
            // A one-pixel outline reaches one pixel past the right and bottom of its rectangle, so
            // moving just the top left corner out puts the frame all round the swatch.
            painter.drawRect(swatch.adjusted(-1, -1, 0, 0));
            painter.fillRect(swatch, palette.color(entry));
        }
        // The swatches changed the pen, so it is set again for the line that closes the row.
        painter.setPen(palette.dividerColor());
        painter.drawLine(kMargin, title.bottom(), width() - kMargin, title.bottom());
        ++row;
    }
}

} // namespace quantelo::test
