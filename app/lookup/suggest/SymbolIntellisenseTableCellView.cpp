/*
 * Arranges an instrument row from both ends: chevron and type sign from the left offset, exchange
 * and flag from the right edge, and the name in what remains between. Hidden parts steer the
 * layout: without the chevron the rest moves left, and without the description the one line is
 * centred. widthForName adds up the same distances, so it and layoutContent must change together.
 */
#include "lookup/suggest/SymbolIntellisenseTableCellView.h"

#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/views/Font.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "theme/Colors.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

constexpr int kChevronRoom = 14;
constexpr int kSignWidth = 30;
constexpr int kSignHeight = 14;
constexpr int kExchangeWidth = 58;
constexpr int kFlagWidth = 16;

} // namespace

SymbolIntellisenseTableCellView::SymbolIntellisenseTableCellView(QWidget* parent)
    : IntellisenseTableCellView(parent) {
    disclosureImg = new QLabel(this);
    disclosureImg->setObjectName(QStringLiteral("disclosureImgID"));
    disclosureImg->setAlignment(Qt::AlignCenter);
    symbolType = new InstrumentTypeSignTextField(this);
    symbolType->setObjectName(QStringLiteral("symbolTypeID"));
    labelName = new HighlightedLabel(this);
    labelName->setObjectName(QStringLiteral("IntellisenseLblNameID"));
    labelDescription = new HighlightedLabel(this);
    labelDescription->setObjectName(QStringLiteral("IntellisenseLblDescriptionID"));
    labelExchange = new QLabel(this);
    labelExchange->setObjectName(QStringLiteral("IntellisenseLblExchangeID"));
    labelExchange->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelExchange->setFont(Font::regularText());
    QPalette palette = labelExchange->palette();
    palette.setColor(QPalette::WindowText, Colors::shared().lookupExchangeTextColor());
    labelExchange->setPalette(palette);
    flagImg = new QLabel(this);
    flagImg->setObjectName(QStringLiteral("flagImgID"));
    flagImg->setAlignment(Qt::AlignCenter);
    // The element type is spelled out because the parts are of different classes and none could be
    // deduced. Mouse events over these parts go to the cell behind them.
    for (QWidget* part : std::initializer_list<QWidget*>{disclosureImg, symbolType, labelExchange, flagImg}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void SymbolIntellisenseTableCellView::setLeadingOffset(double offset) {
    leadingOffset_ = offset;
    layoutContent();
}

// With an offset of 8, a chevron and a name 100 wide the result is 252; layoutContent then gives
// the name 104, the 4 being the spare room.
double SymbolIntellisenseTableCellView::widthForName(double nameWidth, bool withChevron) const {
    // As layoutContent lays the line out, with a few points to spare for
    // rounding and the table's frame.
    return std::ceil(leadingOffset_) + (withChevron ? kChevronRoom : 0) + kSignWidth + 6 +
           std::ceil(nameWidth) + 4 + 8 + kFlagWidth + kExchangeWidth + 8;
}

void SymbolIntellisenseTableCellView::resizeEvent(QResizeEvent* event) {
    IntellisenseTableCellView::resizeEvent(event);
    layoutContent();
}

void SymbolIntellisenseTableCellView::layoutContent() {
    const int h = height();
    int x = static_cast<int>(std::lround(leadingOffset_));
    // isHidden is true only for a part hidden explicitly, while isVisible is also false when the
    // parent is not shown yet. The layout therefore comes out right before the pop-up appears.
    if (!disclosureImg->isHidden()) {
        disclosureImg->setGeometry(x, 0, kChevronRoom - 4, h);
        x += kChevronRoom;
    }
    const bool twoLines = !labelDescription->isHidden();
    // In a row 40 high, a single line starts at 11. With a description the lines start at 3 and
    // 21, and the second ends at 37.
    const int firstLineTop = twoLines ? 3 : (h - 18) / 2;
    symbolType->setGeometry(x, firstLineTop + 2, kSignWidth, kSignHeight);
    x += kSignWidth + 6;
    const int right = width() - 8;
    labelExchange->setGeometry(right - kExchangeWidth, firstLineTop, kExchangeWidth, 18);
    // The flag keeps 4 points clear on both sides, between the end of the name and the exchange.
    flagImg->setGeometry(right - kExchangeWidth - kFlagWidth - 4, firstLineTop + 3, kFlagWidth, 12);
    // In a row too narrow for the fixed parts the name shrinks to 0 instead of getting a negative
    // width.
    labelName->setGeometry(x, firstLineTop, std::max(0, right - kExchangeWidth - kFlagWidth - 8 - x), 18);
    labelDescription->setGeometry(x, firstLineTop + 18, std::max(0, right - x), 16);
}

} // namespace quantelo
