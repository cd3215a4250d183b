/*
 * Rebuilds a text view's document from a component and reports the laid-out height. The text goes
 * in plain first; if there are items, a base format is merged over all of it and a link format
 * over each found word. That order matters, since a later merge overrides the colour and font of
 * an earlier one.
 */
#include "controls/views/HyperLinkComponent.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlockFormat>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace quantelo {

namespace {

QColor viewTextColor(const QTextBrowser& view) {
    const QColor colour = view.palette().color(QPalette::Text);
    return colour.isValid() ? colour : QColor(Qt::white);
}

} // namespace

void setHyperLinkText(QTextBrowser& view, const HyperLinkComponent& component) {
    auto* document = view.document();
    // One edit: the view's text changes once, from the old text to the new.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Emptying the document leaves a block behind, so its format is reset; otherwise the new text
    // could inherit the old alignment.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setCharFormat(QTextCharFormat());
    cursor.insertText(component.originalText, QTextCharFormat());
    if (!component.hyperLinkItems.empty()) {
        QTextCharFormat whole;
        whole.setForeground(component.originalColor.value_or(viewTextColor(view)));
        whole.setFont(component.originalFont.value_or(view.font()));
        QTextBlockFormat paragraph;
        paragraph.setAlignment(Qt::AlignLeft);
        // The insertion left the cursor at the end without a selection, so the document is
        // selected again.
        cursor.select(QTextCursor::Document);
        cursor.mergeBlockFormat(paragraph);
        cursor.mergeCharFormat(whole);

        QTextCharFormat linkFormat;
        linkFormat.setForeground(component.color.value_or(viewTextColor(view)));
        linkFormat.setFont(component.font.value_or(view.font()));
        linkFormat.setFontUnderline(true);
        for (const auto& item : component.hyperLinkItems) {
            // An empty search text would be found at 0, so it is treated as not found.
            const auto at = item.link.isEmpty() ? -1 : component.originalText.indexOf(item.link);
            if (at < 0) {
                continue;
            }
            QTextCharFormat format = linkFormat;
            format.setAnchor(true);
            format.setAnchorHref(item.url);
            // The first call drops the old selection and the second extends a new one: "docs" in
            // "see docs" selects 4 to 8.
            cursor.setPosition(static_cast<int>(at));
            cursor.setPosition(static_cast<int>(at + item.link.size()), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(format);
        }
    }
    cursor.endEditBlock();
}

double usedTextHeight(const QTextBrowser& view) { return usedTextHeight(view.document()); }

double usedTextHeight(const QTextDocument* document) {
    if (document == nullptr || document->documentLayout() == nullptr) {
        std::fputs("textView no layoutManager or textContainer\n", stderr);
        return 0;
    }
    return document->documentLayout()->documentSize().height();
}

} // namespace quantelo
