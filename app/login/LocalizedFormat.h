#pragma once

#include <QString>

#include <string_view>

namespace quantelo {

// The string table's text of the key, the English one when the table has none.
QString localizedText(std::string_view key, std::string_view english);

// The text with its one format specifier ("%@", "%d", "%i", "%ld", "%s")
// replaced by the argument; a text without one gets nothing added.
QString formatted(const QString& format, const QString& argument);

} // namespace quantelo
