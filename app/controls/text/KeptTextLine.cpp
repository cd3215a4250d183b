#include "controls/text/KeptTextLine.h"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextOption>

namespace quantelo {

bool KeptTextLine::layOut(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
    layout_.setText(text);
    layout_.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    QTextLine line = layout_.createLine();
    bool single = line.isValid();
    if (single) {
        // The line's measures can be read only once setLineWidth has filled it with text.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0., 0.));
        width_ = line.naturalTextWidth();
        height_ = line.ascent() + line.descent();
        advance_ = line.horizontalAdvance();
        // A second valid line means text was left over, and the result is false.
        single = !layout_.createLine().isValid();
    }
    layout_.endLayout();
    // On failure the runs of an earlier layOut are cleared as well.
    runs_ = single ? layout_.lineAt(0).glyphRuns() : QList<QGlyphRun>();
    return single;
}

void KeptTextLine::draw(QPainter& painter, const QRectF& rect, int flags) const {
    // drawText's placement: the bounds from the natural width and height,
    // the line from its advance, clipped when the bounds leave the rectangle.
    qreal yoff = 0;
    if (flags & Qt::AlignBottom) {
        yoff = rect.height() - height_;
    } else if (flags & Qt::AlignVCenter) {
        yoff = (rect.height() - height_) / 2;
    }
    qreal xoff = 0;
    if (flags & Qt::AlignRight) {
        xoff = rect.width() - width_;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (rect.width() - width_) / 2;
    }
    const QRectF bounds(rect.x() + xoff, rect.y() + yoff, width_, height_);
    const bool clip = (flags & Qt::TextDontClip) == 0 && !rect.contains(bounds);
    if (clip) {
        painter.save();
        // Intersecting keeps the painter's own clip in force.
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    // The clip test used width_, the position uses advance_: right-aligned in 100 with a width of
    // 41 and an advance of 40, the bounds start at 59 but the line at 60.
    xoff = 0;
    if (flags & Qt::AlignRight) {
        xoff = rect.width() - advance_;
    } else if (flags & Qt::AlignHCenter) {
        xoff = (rect.width() - advance_) / 2;
    }
    const QPointF at(rect.x() + xoff, rect.y() + yoff);
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        // Unscaled, the line's glyph runs give the line's own pixels.
        for (const QGlyphRun& run : runs_) {
            painter.drawGlyphRun(at, run);
        }
    } else {
        layout_.lineAt(0).draw(&painter, at);
    }
    if (clip) {
        painter.restore();
    }
}

} // namespace quantelo
