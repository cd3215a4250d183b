#pragma once

#include <QColor>

class QWidget;

namespace quantelo {

// The colour of a caption drawn on a swatch of `color`: gray on transparent
// black, black on light colours (0.299 R + 0.587 G + 0.114 B above 0.5 on the
// sRGB components), white otherwise.
QColor swatchColor(const QColor& color);

// Adds a caption to a colour well, centred, in the system font of size 11, its
// text in the swatch colour of the well's background colour. The well keeps
// and owns the caption.
void makeColorSwatchView(const QString& text, QWidget* well);

} // namespace quantelo
