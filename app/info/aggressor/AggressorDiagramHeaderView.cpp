/*
 * Paints the diagram table's column titles itself, in the theme's colours, in place of the
 * standard header look. Colours are read at each paint, so a repaint after a theme change picks up
 * the new ones.
 */
#include "info/aggressor/AggressorDiagramHeaderView.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QPainter>

namespace quantelo {

namespace {

constexpr int kDiagramTitleInset = 10;

} // namespace

AggressorDiagramHeaderView::AggressorDiagramHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent) {
    setFont(Font::aggressorDiagram());
    setSectionsClickable(false);
    setHighlightSections(false);
}

void AggressorDiagramHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const Colors& colors = Colors::shared();
    // The painter is shared between sections, so its font and pen are put back at the end.
    painter->save();
    painter->fillRect(rect, colors.accordionItemWindowColor());
    painter->setFont(Font::aggressorDiagram());
    painter->setPen(colors.aggressorTitleColor());
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // A section 100 wide leaves 80 for the title; a longer one ends in an ellipsis.
    const QRect text = rect.adjusted(kDiagramTitleInset, 0, -kDiagramTitleInset, 0);
    painter->drawText(text, Qt::AlignCenter,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, text.width()));
    painter->restore();
}

} // namespace quantelo
