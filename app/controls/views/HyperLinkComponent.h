#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

class QTextBrowser;
class QTextDocument;

namespace quantelo {

// Words of a text that become a link to `url`.
struct HyperLinkItem {
    QString link;
    QString url;
};

// A text some words of which are links, with the font and colour of the whole
// text and of the link words; absent ones take the view's own.
struct HyperLinkComponent {
    QString originalText;
    std::optional<QFont> originalFont;
    std::optional<QFont> font;
    std::optional<QColor> originalColor;
    std::optional<QColor> color;
    std::vector<HyperLinkItem> hyperLinkItems;
};

// Replaces the view's content with the component's text. For each item the
// first occurrence of its words becomes a link (underlined, in the link
// colour and font); with at least one item the whole text is left-aligned in
// the text colour and font (the component's, else the view's; a view without
// a valid text colour gives white). Without items the text keeps the plain
// defaults. Main thread only.
void setHyperLinkText(QTextBrowser& view, const HyperLinkComponent& component);

// The height the laid-out text takes; 0, with a console line, for a view or
// document that has no layout.
double usedTextHeight(const QTextBrowser& view);
double usedTextHeight(const QTextDocument* document);

} // namespace quantelo
