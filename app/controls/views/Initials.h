#pragma once

#include <QString>
#include <QStringView>

namespace quantelo {

// The initials of a text: the text trimmed of white space and line breaks and
// split at them; the first character of the first word, then the first of the
// second word when there are two or more words, otherwise the second character
// of the trimmed text when it has two or more; upper-cased. A character is a
// grapheme cluster (a letter with its combining marks, an emoji with its
// modifiers), so neither is ever cut. Empty or blank text has empty initials.
QString initials(QStringView text);

} // namespace quantelo
