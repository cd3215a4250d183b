#pragma once

#include "foundation/svg/SVGNode.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace quantelo {

// Draws SVG drawings of the library into raster images with Qt's SVG renderer.
class SvgImageRenderer {
public:
    // Renders the drawing into an image of the given size, scaled uniformly to
    // fit (the whole drawing visible, its aspect ratio kept) and centred. A
    // scale factor of 0 means the renderer's default (1). Nothing, with a
    // reason, when the size is empty or the document cannot be rendered.
    static std::optional<QImage> render(const SVGNode& node, QSize size, qreal scale = 0,
                                        QString* error = nullptr);
};

// The drawing rendered at its own size: the size of its bounding box, or 24 by
// 24 when it has none.
std::optional<QImage> svgImageFromNode(const SVGNode& node, QString* error = nullptr);

} // namespace quantelo
