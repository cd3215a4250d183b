#pragma once

#include <QImage>

#include <string_view>

namespace quantelo {

// The image `name`.png of the application's images folder; a null image (drawn
// as nothing) when the bundle has none.
QImage namedImage(std::string_view name);

} // namespace quantelo
