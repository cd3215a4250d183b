/*
 * Looks up whether a family has a bold face before making a font bold, hands out a list of
 * families built on the first call, and measures wrapped text against a field's height.
 */
#include "controls/views/FontHelpers.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

bool familyHasBoldFace(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles) {
        // Heavier faces count as well, so a family whose only strong style is Black passes too.
        if (QFontDatabase::weight(family, style) >= QFont::Bold) {
            return true;
        }
    }
    return false;
}

} // namespace

QFont boldVariant(const QFont& font) {
    if (!familyHasBoldFace(font.family())) {
        return font;
    }
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    return bold;
}

const QStringList& fontFamilyNames() {
    static const QStringList families = {
        "Al Bayan",        "American Typewriter",
        "Arial",           "Baskerville",
        "Chalkboard",      "Cochin",
        "Copperplate",     "Courier",
        "Courier New",     "Didot",
        "Euphemia UCAS",   "Georgia",
        "Gill Sans",       "Helvetica",
        "Helvetica Neue",  "Lucida Grande",
        "Menlo",           "Optima",
        "Raanana",         "Tahoma",
        "Times New Roman", "Trebuchet MS",
        "Verdana",
    };
    return families;
}

bool isTextTruncated(const QString& text, const QFont& font, QSize fieldSize) {
    const QFontMetrics metrics(font);
    // A field 200 wide wraps at 190; one 8 wide would give -2, which the lower bound turns into 1
    // so the rectangle stays valid.
    const int width = std::max(1, fieldSize.width() - 10);
    // A word longer than the line breaks inside it, as the text is laid out.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, width, std::numeric_limits<int>::max() / 2),
                                              Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, text);
    // Text exactly as tall as the field still counts as fitting.
    return bounds.height() > fieldSize.height();
}

} // namespace quantelo
