#include "lookup/tree/InstrumentAttributedTextCellView.h"

#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/views/Font.h"
#include "lookup/highlight/HighlightedLabel.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace quantelo {

namespace {

constexpr int kRowPlateWidth = 30;
constexpr int kRowPlateHeight = 14;
constexpr int kRowFlagWidth = 16;
constexpr int kRowFlagHeight = 12;
constexpr int kRowMarkSize = 12;
constexpr int kRowLineHeight = 18;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// Places a part; a part already placed there is left alone (rows refilled
// while scrolling keep most of their parts where they were). A part never
// placed is placed even at its rectangle: else it would be adjusted on show.
void place(QWidget& part, int x, int y, int w, int h, bool placedBefore) {
    const QRect wanted(x, y, w, h);
    if (part.geometry() == wanted &&
        (placedBefore || (part.testAttribute(Qt::WA_Resized) && part.testAttribute(Qt::WA_Moved)))) {
        return;
    }
    part.setGeometry(wanted);
}

// The width of an exchange's name in the font: the rows of a list show a
// few exchanges in one font over and over, so the widths measured are kept
// for the last font (a bounded number of names).
double exchangeWidthOf(const QString& text, const QFont& font) {
    struct Measured {
        QFont font;
        QHash<QString, double> widths;
    };
    constexpr qsizetype kKept = 256;
    thread_local std::optional<Measured> measured;
    if (!measured || measured->font != font || measured->font.resolveMask() != font.resolveMask()) {
        measured.emplace(Measured{font, {}});
    }
    if (const auto found = measured->widths.constFind(text); found != measured->widths.constEnd()) {
        return *found;
    }
    if (measured->widths.size() >= kKept) {
        measured->widths.clear();
    }
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    measured->widths.insert(text, width);
    return width;
}

} // namespace

InstrumentAttributedTextCellView::InstrumentAttributedTextCellView(QWidget* parent)
    : InstrumentCellView(parent) {
    setObjectName(QString::fromLatin1(identifier));
    selectCheckBox = new QCheckBox(this);
    selectCheckBox->setObjectName(QStringLiteral("SymbolLookupInstrumentCheckBox"));
    instrumentTypePlate = new InstrumentTypeSignTextField(this);
    instrumentTypePlate->setObjectName(QStringLiteral("SymbolLookupInstrumentTypePlate"));
    labelName = new HighlightedLabel(this);
    labelName->setObjectName(QStringLiteral("SymbolLookupInstrumentNameField"));
    labelDescription = new HighlightedLabel(this);
    labelDescription->setObjectName(QStringLiteral("SymbolLookupInstrumentDescriptionField"));
    labelExchange = new QLabel(this);
    labelExchange->setObjectName(QStringLiteral("SymbolLookupInstrumentExchangeField"));
    labelExchange->setFont(Font::regularText());
    labelExchange->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The flag and the delay mark keep one size: a label of a fixed size
    // posts its parent no layout request for each new picture (the row
    // places its parts itself).
    flagImg = new QLabel(this);
    flagImg->setObjectName(QStringLiteral("SymbolLookupInstrumentFlagImg"));
    flagImg->setAlignment(Qt::AlignCenter);
    flagImg->setFixedSize(kRowFlagWidth, kRowFlagHeight);
    imageView = new QLabel(this);
    imageView->setObjectName(QStringLiteral("SymbolLookupDelayedQuotesImg"));
    imageView->setAlignment(Qt::AlignCenter);
    imageView->setFixedSize(kRowMarkSize, kRowMarkSize);
    progressIndicator = new QLabel(QStringLiteral("\u2026"), this);
    progressIndicator->setObjectName(QStringLiteral("SymbolLookupInstrumentProgress"));
    progressIndicator->setAlignment(Qt::AlignCenter);
    progressIndicator->hide();
    for (QWidget* part : std::initializer_list<QWidget*>{instrumentTypePlate, labelExchange, flagImg,
                                                         imageView, progressIndicator}) {
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(selectCheckBox, &QCheckBox::clicked, this, [this] { actionCheckBoxCellView(selectCheckBox); });
    layoutContent();
}

void InstrumentAttributedTextCellView::setIsProggresHidden(bool hidden) {
    isProggresHidden_ = hidden;
    progressIndicator->setVisible(!hidden);
}

void InstrumentAttributedTextCellView::showFlag(const QPixmap& flag) {
    const qint64 key = flag.isNull() ? 0 : flag.cacheKey();
    if (key == flagKey_) {
        return;
    }
    flagKey_ = key;
    flagImg->setPixmap(flag);
}

void InstrumentAttributedTextCellView::showExchangeInk(const QColor& ink) {
    if (exchangeInk_.isValid() && exchangeInk_ == ink) {
        return;
    }
    exchangeInk_ = ink;
    QPalette exchangePalette = labelExchange->palette();
    exchangePalette.setColor(QPalette::WindowText, ink);
    labelExchange->setPalette(exchangePalette);
}

void InstrumentAttributedTextCellView::resizeEvent(QResizeEvent* event) {
    InstrumentCellView::resizeEvent(event);
    layoutContent();
}

void InstrumentAttributedTextCellView::layoutContent() {
    const bool placed = partsPlaced_;
    const int h = height();
    const bool twoLines = !labelDescription->isHidden();
    const int top = twoLines ? 2 : (h - kRowLineHeight) / 2;
    int x = 2;
    if (selectCheckBoxWidth > 0) {
        place(*selectCheckBox, x, (h - kRowLineHeight) / 2, selectCheckBoxWidth, kRowLineHeight, placed);
        x += selectCheckBoxWidth + 2;
    }
    place(*instrumentTypePlate, x, top + (kRowLineHeight - kRowPlateHeight) / 2, kRowPlateWidth,
          kRowPlateHeight, placed);
    x += kRowPlateWidth + 6;
    // The texts keep their widths; the row's end cuts them short.
    const int right = width() - 2;
    const auto clip = [right](int from, int wanted) { return std::max(0, std::min(wanted, right - from)); };
    const int nameWidth = rounded(labelNameWidth);
    place(*labelName, x, top, clip(x, nameWidth), kRowLineHeight, placed);
    const int exchangeLeft = x + nameWidth;
    const int exchangeWidth = rounded(labelExchangeWidth);
    place(*labelExchange, exchangeLeft, top, clip(exchangeLeft, exchangeWidth), kRowLineHeight, placed);
    // The flag stands just before the exchange's text, the marks after it.
    const double exchangeText = exchangeTextWidth();
    const int flagLeft =
        exchangeLeft + std::max(0, exchangeWidth - rounded(exchangeText)) - kRowFlagWidth - 4;
    place(*flagImg, std::min(flagLeft, right - kRowFlagWidth), top + (kRowLineHeight - kRowFlagHeight) / 2,
          kRowFlagWidth, kRowFlagHeight, placed);
    const int markLeft = std::min(exchangeLeft + exchangeWidth + 4, right - kRowMarkSize);
    place(*imageView, markLeft, top + (kRowLineHeight - kRowMarkSize) / 2, kRowMarkSize, kRowMarkSize,
          placed);
    place(*progressIndicator, std::max(0, markLeft - kRowMarkSize - 2), top, kRowMarkSize, kRowLineHeight,
          placed);
    place(*labelDescription, x, top + kRowLineHeight, clip(x, rounded(labelDescriptionWidth)), 16, placed);
    partsPlaced_ = true;
}

double InstrumentAttributedTextCellView::exchangeTextWidth() const {
    const QString text = labelExchange->text();
    const QFont font = labelExchange->font();
    if (!exchangeMeasure_ || exchangeMeasure_->text != text || exchangeMeasure_->font != font) {
        exchangeMeasure_ = MeasuredText{text, font, exchangeWidthOf(text, font)};
    }
    return exchangeMeasure_->width;
}

} // namespace quantelo
