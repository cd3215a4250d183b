#pragma once

#include "chart/core/ChartDrawingType.h"

#include <QAction>
#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>
#include <map>

namespace quantelo {

// One entry of the chart panel's style menu: its drawing style, the style's
// localized title and, for the styles that have one, a template icon tinted
// to the menu's text colour. Made only by `make`.
class DrawingTypeMenuItem : public QAction {
    Q_OBJECT
public:
    // The item for the style; `action` runs with the item when it is
    // triggered. The item belongs to `parent`.
    static DrawingTypeMenuItem* make(ChartDrawingType type, QObject* parent,
                                     std::function<void(DrawingTypeMenuItem&)> action);

    ChartDrawingType drawingType() const { return drawingType_; }

    // The title key of each style.
    static QString titleKey(ChartDrawingType type);
    // The icon name of each style that has one; made once, shared by all items.
    static const std::map<ChartDrawingType, QString>& iconNames();
    // The style's icon in the colour; null for a style without one.
    static QIcon styleIcon(ChartDrawingType type, const QColor& colour);

private:
    DrawingTypeMenuItem(ChartDrawingType type, QObject* parent);

    ChartDrawingType drawingType_;
};

} // namespace quantelo
