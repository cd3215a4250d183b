#pragma once

#include <QFont>
#include <QStringList>

#include <QSize>
#include <QString>

namespace quantelo {

// The bold face of the font's family at the same size; the font itself when
// the family has no bold face. The table group headers and the font control
// use it.
QFont boldVariant(const QFont& font);

// The 23 family names the font control offers, in its order.
const QStringList& fontFamilyNames();

// Whether a field's text, wrapped in the font to the field's width less 10,
// is taller than the field.
bool isTextTruncated(const QString& text, const QFont& font, QSize fieldSize);

} // namespace quantelo
