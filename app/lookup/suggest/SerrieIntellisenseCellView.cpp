/*
 * Places a series row's parts in one line, with the description starting where the measured name
 * ends. The constructor makes the parts and layoutContent sets their places; here only a resize
 * calls it, so code that changes the name must call it too.
 */
#include "lookup/suggest/SerrieIntellisenseCellView.h"

#include "controls/views/Font.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "theme/Colors.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// The series' chevron stands under the underlier's type sign.
constexpr int kSeriesIndent = 30;

} // namespace

SerrieIntellisenseCellView::SerrieIntellisenseCellView(QWidget* parent) : IntellisenseTableCellView(parent) {
    serrieName = new QLabel(this);
    serrieName->setFont(Font::lookupSymbol());
    serrieName->setAttribute(Qt::WA_TransparentForMouseEvents);
    labelDescription = new HighlightedLabel(this);
    disclosureImg = new QLabel(this);
    disclosureImg->setAlignment(Qt::AlignCenter);
    disclosureImg->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressIndicator = new SpinningProgressIndicator(Colors::shared().textFieldTextColor(), this);
    progressIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    progressIndicator->hide();
}

void SerrieIntellisenseCellView::resizeEvent(QResizeEvent* event) {
    IntellisenseTableCellView::resizeEvent(event);
    layoutContent();
}

void SerrieIntellisenseCellView::layoutContent() {
    const int h = height();
    disclosureImg->setGeometry(kSeriesIndent, 0, 10, h);
    // The spinner shares the chevron's centre: the chevron spans 30 to 40 and the spinner 27 to
    // 43, both centred on 35.
    progressIndicator->setGeometry(kSeriesIndent - 3, (h - 16) / 2, 16, 16);
    const int x = kSeriesIndent + 18;
    const int nameWidth = static_cast<int>(std::ceil(serrieName->sizeHint().width()));
    serrieName->setGeometry(x, 0, nameWidth, h);
    const int descriptionX = x + nameWidth + 8;
    // A name 50 wide spans 48 to 98 and the description starts at 106, which leaves it 186 in a
    // row of 300. A name too long for the row leaves it 0, not a negative width.
    labelDescription->setGeometry(descriptionX, 0, std::max(0, width() - 8 - descriptionX), h);
}

} // namespace quantelo
