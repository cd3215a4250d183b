#pragma once

#include <QImage>
#include <QString>

namespace quantelo {

// The bundle's picture "images/<name>.png", else its drawing
// "images/<name>.svg" rendered at the drawing's own size on a transparent
// ground; a null image when there is neither.
// A picture is decoded once per process and handed out as a shared copy
// (QImage is implicitly shared: a caller that changes its copy detaches it).
// The bundle's pictures do not change while the program runs; a picture is
// known by its full path, so another bundle folder (or another name, such as a
// theme's "…Dark" variant) is a picture of its own. Safe from any thread.
QImage namedImage(const QString& name);

} // namespace quantelo
