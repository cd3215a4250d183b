#include "lookup/highlight/SearchTextHighlight.h"

#include "controls/views/Font.h"
#include "foundation/locale/AppLocale.h"
#include "theme/Colors.h"

#include <QTextCharFormat>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// Marks the ranges that colour a match.
constexpr int kMatchProperty = QTextFormat::UserProperty + 1;

// The format of a font and colour: setting a font writes a dozen properties,
// and a list shows the same few fonts and colours on every row, so the
// formats made are kept (shared, never changed) for the next rows.
QTextCharFormat styleFormat(const std::optional<QFont>& font, const QColor& color) {
    struct Made {
        std::optional<QFont> font;
        QColor color;
        QTextCharFormat format;
    };
    constexpr std::size_t kKept = 8;
    thread_local std::vector<Made> made;
    for (const Made& each : made) {
        if (each.color == color && each.font == font &&
            (!font || each.font->resolveMask() == font->resolveMask())) {
            return each.format;
        }
    }
    QTextCharFormat format;
    if (font) {
        format.setFont(*font);
    }
    format.setForeground(color);
    if (made.size() == kKept) {
        made.erase(made.begin());
    }
    made.push_back({font, color, format});
    return format;
}

QTextLayout::FormatRange styleRange(int start, int length, const std::optional<QFont>& font,
                                    const QColor& color) {
    QTextLayout::FormatRange range;
    range.start = start;
    range.length = length;
    range.format = styleFormat(font, color);
    return range;
}

// The format of a match in the colour, kept like styleFormat's.
QTextCharFormat matchFormat(const QColor& color) {
    thread_local std::optional<std::pair<QColor, QTextCharFormat>> made;
    if (!made || made->first != color) {
        QTextCharFormat format;
        format.setForeground(color);
        format.setProperty(kMatchProperty, true);
        made.emplace(color, format);
    }
    return made->second;
}

bool isAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Where the pattern is next found in the text at or after `from` ignoring
// case, -1 when not: QString::indexOf's answer. Between two ASCII texts
// folding the case is lower-casing A to Z, so that search is done by plain
// comparisons (the rows of a list ask it for every name and description).
qsizetype indexIgnoringCase(const QString& text, const QString& pattern, qsizetype from, bool ascii) {
    if (!ascii) {
        return text.indexOf(pattern, from, Qt::CaseInsensitive);
    }
    const qsizetype last = text.size() - pattern.size();
    for (qsizetype at = from; at <= last; ++at) {
        qsizetype i = 0;
        while (i < pattern.size() && asciiLower(text[at + i].unicode()) == asciiLower(pattern[i].unicode())) {
            ++i;
        }
        if (i == pattern.size()) {
            return at;
        }
    }
    return -1;
}

// Colours every match of the pattern in the text: a literal,
// case-insensitive search, as the instrument search finds its rows.
void colourMatches(HighlightedText& composed, const std::optional<QString>& searchText) {
    const QString& pattern = searchText ? *searchText : currentSearchText();
    if (pattern.isEmpty()) {
        return;
    }
    const QColor matchColor = Colors::shared().lookupHighlightedTextColor();
    const bool ascii = isAscii(pattern) && isAscii(composed.text);
    qsizetype from = 0;
    while (true) {
        const qsizetype found = indexIgnoringCase(composed.text, pattern, from, ascii);
        if (found < 0) {
            break;
        }
        QTextLayout::FormatRange match;
        match.start = static_cast<int>(found);
        match.length = static_cast<int>(pattern.size());
        match.format = matchFormat(matchColor);
        composed.formats.append(match);
        from = found + pattern.size();
    }
}

} // namespace

QList<QTextLayout::FormatRange> HighlightedText::matchRanges() const {
    QList<QTextLayout::FormatRange> matches;
    for (const auto& range : formats) {
        if (range.format.boolProperty(kMatchProperty)) {
            matches.append(range);
        }
    }
    return matches;
}

QString& currentSearchText() {
    static QString text;
    return text;
}

QFont lookupDescriptionFont() {
    // Every row's description asks for it: made once per choice of face
    // (the bundled one or the system's), which is all it depends on.
    thread_local std::optional<std::pair<bool, QFont>> made;
    const bool bundled = Font::usesBundledFace();
    if (!made || made->first != bundled) {
        QFont font = Font::face(Font::regularFaceName(), 10);
        font.setItalic(true);
        made.emplace(bundled, font);
    }
    return made->second;
}

QFont lookupNameFont() {
    const AppLocale language = AppLocale::current();
    if (language == AppLocale::ChineseSimple || language == AppLocale::ChineseTraditional) {
        return Font::face(Font::regularFaceName(), 12);
    }
    return Font::lookupSymbol();
}

HighlightedText highlightedName(const QString& text, const std::optional<QString>& searchText) {
    HighlightedText composed{text, {}, true};
    composed.formats.append(
        styleRange(0, static_cast<int>(text.size()), lookupNameFont(), Colors::shared().lookupTextColor()));
    colourMatches(composed, searchText);
    return composed;
}

std::optional<HighlightedText> highlightedDescription(const std::optional<QString>& text,
                                                      const std::optional<QString>& searchText) {
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    HighlightedText composed{*text, {}, true};
    composed.formats.append(styleRange(0, static_cast<int>(text->size()), lookupDescriptionFont(),
                                       Colors::shared().lookupDescriptionTextColor()));
    colourMatches(composed, searchText);
    return composed;
}

HighlightedText highlightedTitle(const QString& text, const std::optional<QString>& description,
                                 const std::optional<QString>& searchText) {
    HighlightedText composed{text, {}, false};
    composed.formats.append(
        styleRange(0, static_cast<int>(text.size()), std::nullopt, Colors::shared().textFieldTextColor()));
    if (description && !description->isEmpty()) {
        const QString bracketed = QStringLiteral(" (") + *description + QStringLiteral(")");
        composed.formats.append(styleRange(static_cast<int>(text.size()), static_cast<int>(bracketed.size()),
                                           lookupDescriptionFont(),
                                           Colors::shared().lookupDescriptionTextColor()));
        composed.text += bracketed;
    }
    colourMatches(composed, searchText);
    return composed;
}

} // namespace quantelo
