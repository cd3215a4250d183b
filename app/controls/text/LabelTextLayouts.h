#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QRectF;

namespace quantelo {

class KeptTextLine;

// Draws one-line label texts as QPainter::drawText(rectangle, flags, text)
// does, keeping each text's laid-out line between passes: drawText lays out
// and shapes the text at every call, and a scale's labels repeat from pass
// to pass. The same lines are drawn at the same positions with the same
// clip, so the pixels are those of drawText.
//
// Texts and flags this does not reproduce (several lines, tabs, mnemonics,
// wrapping, a right-to-left painter, decorated fonts) are handed to
// drawText. One font at a time; main thread only.
class LabelTextLayouts {
public:
    LabelTextLayouts();
    ~LabelTextLayouts();
    LabelTextLayouts(const LabelTextLayouts&) = delete;
    LabelTextLayouts& operator=(const LabelTextLayouts&) = delete;

    // painter.drawText(rectangle, flags, text) in the painter's font.
    void draw(QPainter& painter, const QRectF& rectangle, int flags, const QString& text);
    // The same with the painter's device's logicalDpiY() read by the caller,
    // once for the labels of a pass: a widget answers it through its screen.
    void draw(QPainter& painter, const QRectF& rectangle, int flags, const QString& text, int logicalDpiY);
    // The horizontal advance of `text` as draw() lays it out in the
    // painter's font (the line kept for the draw that follows); nothing for
    // a text that draw() hands to drawText.
    std::optional<qreal> advance(const QPainter& painter, const QString& text, int logicalDpiY);
    // The painter's device's logicalDpiY(); 0 for an inactive painter.
    static int logicalDpiY(const QPainter& painter);

    // Texts laid out and kept (for tests).
    qsizetype size() const { return laid_.size(); }

private:
    const KeptTextLine* laidOut(const QFont& font, int dpi, Qt::LayoutDirection direction,
                                const QString& text);

    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool hasFont_ = false;
    QHash<QString, std::shared_ptr<KeptTextLine>> laid_;
};

} // namespace quantelo
