#pragma once

#include <QImage>

#include <string_view>

namespace quantelo {

// The image `name`.png of the application's images folder; a null image (drawn
// as nothing) when the bundle has none.
QImage namedImage(std::string_view name);
// A name spelt out in the code: this overload, not the platform loader's
// QString one, where a file sees both.
inline QImage namedImage(const char* name) { return namedImage(std::string_view(name)); }

} // namespace quantelo
