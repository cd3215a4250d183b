/*
 * Shows one line of text in a label that fills the row to the right of a fixed indent.
 */
#include "lookup/suggest/AccountIntellisenseTableCellView.h"

#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace quantelo {

namespace {
constexpr int kTextIndent = 8;
} // namespace

AccountIntellisenseTableCellView::AccountIntellisenseTableCellView(QWidget* parent)
    : IntellisenseTableCellView(parent) {
    labelAccount = new QLabel(this);
    labelAccount->setFont(Font::regularText());
    // Lets mouse events pass through the label to the row beneath.
    labelAccount->setAttribute(Qt::WA_TransparentForMouseEvents);
}

double AccountIntellisenseTableCellView::textWidth() const {
    return QFontMetricsF(labelAccount->font()).horizontalAdvance(labelAccount->text());
}

void AccountIntellisenseTableCellView::resizeEvent(QResizeEvent* event) {
    IntellisenseTableCellView::resizeEvent(event);
    // A row narrower than the indent gets a label of width 0, not a negative one.
    labelAccount->setGeometry(kTextIndent, 0, std::max(0, width() - kTextIndent), height());
}

} // namespace quantelo
