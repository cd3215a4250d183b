#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <optional>

namespace quantelo {

// A text with its looks as QTextLayout format ranges: the style of each part
// first, then one range per match of the search text that sets only the
// match colour (later ranges win where they overlap). Drawn by
// HighlightedLabel; ranges rather than HTML, so a typed "<" stays a letter.
struct HighlightedText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    // Truncated at the tail when it does not fit.
    bool truncatesTail = false;

    // The ranges that colour a match, in text order.
    QList<QTextLayout::FormatRange> matchRanges() const;
};

// The text of the last instrument search, as typed; "" at start. The
// default search text of the three functions below. Main thread only.
QString& currentSearchText();

// A row name in the lookup's name style (the bold lookup face, the regular
// one in Chinese, lookupTextColor), every match of the search text coloured.
// No search text given: currentSearchText(); an empty one colours nothing.
HighlightedText highlightedName(const QString& text, const std::optional<QString>& searchText = std::nullopt);
// A description in the italic description style (lookupDescriptionTextColor);
// none for an absent or empty text.
std::optional<HighlightedText>
highlightedDescription(const std::optional<QString>& text,
                       const std::optional<QString>& searchText = std::nullopt);
// A title in textFieldTextColor in the view's own font, followed by
// " (description)" in the description style when there is a description;
// matches coloured over the whole.
HighlightedText highlightedTitle(const QString& text, const std::optional<QString>& description,
                                 const std::optional<QString>& searchText = std::nullopt);

// The description style's face: the regular design face, italic, 10 points.
QFont lookupDescriptionFont();
// The name style's face in the current language.
QFont lookupNameFont();

} // namespace quantelo
