#pragma once

#include <QString>
#include <QWidget>

namespace quantelo {

// Where a popover sits beside its anchor.
enum class PopoverEdge { minX, minY, maxX, maxY };

// A small explanatory popover: a frameless tool-tip window holding a text,
// shown beside a view, that ignores the mouse and takes its colours from the
// colour theme. Main thread only.
class InfoPopoverViewController : public QWidget {
    Q_OBJECT
public:
    explicit InfoPopoverViewController(const QString& text);

    const QString& text() const { return text_; }

    // A popover with the text beside the view's rectangle (its bounds when
    // empty) at the edge; shown only while the view is in a shown window, and
    // answered either way. The caller owns it.
    static InfoPopoverViewController* showPopover(QWidget& view, QRect rect, const QString& text,
                                                  PopoverEdge edge);

private:
    QString text_;
};

} // namespace quantelo
