/*
 * Paints a whole lookup row by hand, with the check box as its one child widget. The show methods
 * store a part's new content and ask for a repaint through askRepaint. layoutContent turns the
 * row's size and the owner's widths into one rectangle per part, and paintEvent and the tool tip
 * test read those rectangles. Measured text widths are cached until the text or the font behind
 * them changes. Setting a width or adding a description moves nothing until layoutContent runs
 * again.
 */
#include "lookup/tree/InstrumentAttributedTextCellView.h"

#include "controls/views/Font.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quantelo {

namespace {

// A two-line row needs 2 + 18 + 16 = 36 pixels of height; the plate, flag and delay mark are
// centred within the 18 of the first line.
constexpr int kRowPlateWidth = 30;
constexpr int kRowPlateHeight = 14;
constexpr int kRowFlagWidth = 16;
constexpr int kRowFlagHeight = 12;
constexpr int kRowMarkSize = 12;
constexpr int kRowLineHeight = 18;
constexpr int kRowDescriptionHeight = 16;
// A plain label's text: the alignment given, tabs expanded, left to right.
constexpr int kLabelTextFlags = Qt::TextExpandTabs | Qt::TextForceLeftToRight;

int rounded(double value) { return static_cast<int>(std::lround(value)); }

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
    // QFont's equality leaves the resolve mask out, so the mask is compared as well; a change in
    // either drops the widths of the former font.
    if (!measured || measured->font != font || measured->font.resolveMask() != font.resolveMask()) {
        measured.emplace(Measured{font, {}});
    }
    if (const auto found = measured->widths.constFind(text); found != measured->widths.constEnd()) {
        return *found;
    }
    // At 256 names the whole table is emptied before the next one goes in, so it never grows past
    // that; a name asked for later is measured again.
    if (measured->widths.size() >= kKept) {
        measured->widths.clear();
    }
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    measured->widths.insert(text, width);
    return width;
}

// The row's accessible name is its name's text, read when asked: nothing
// is handed to the accessibility layer per refill.
class RowAccessible : public QAccessibleWidget {
public:
    explicit RowAccessible(InstrumentAttributedTextCellView* row) : QAccessibleWidget(row) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            if (const auto* row = qobject_cast<const InstrumentAttributedTextCellView*>(object())) {
                return row->nameText();
            }
        }
        return QAccessibleWidget::text(kind);
    }
};

// Qt offers the class names along the object's inheritance chain to the factory, so a subclass of
// the row is served when its base's name comes up; nullptr leaves the object to other factories.
QAccessibleInterface* rowAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(InstrumentAttributedTextCellView::staticMetaObject.className())) {
        if (auto* row = qobject_cast<InstrumentAttributedTextCellView*>(object)) {
            return new RowAccessible(row);
        }
    }
    return nullptr;
}

// A picture centred in its rectangle, as a label shows it.
void paintPicture(QPainter& painter, const QStyle& style, const QRect& rect, const QPixmap& picture) {
    if (!rect.isEmpty() && !picture.isNull()) {
        style.drawItemPixmap(&painter, rect, Qt::AlignCenter, picture);
    }
}

} // namespace

// The fonts are resolved and the box is created before layoutContent, which measures the
// exchange's text with the one and places the other.
InstrumentAttributedTextCellView::InstrumentAttributedTextCellView(QWidget* parent)
    : InstrumentCellView(parent), plateInk_(Colors::shared().itTextColor()),
      plateFontGiven_(Font::instrumentTypeSign()), exchangeFontGiven_(Font::regularText()) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(rowAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setObjectName(QString::fromLatin1(identifier));
    resolveFonts();
    selectCheckBox = new QCheckBox(this);
    selectCheckBox->setObjectName(QStringLiteral("SymbolLookupInstrumentCheckBox"));
    // clicked is emitted by a user's click and not by setChecked, so giving the box a node's state
    // while refilling does not write that state back.
    connect(selectCheckBox, &QCheckBox::clicked, this, [this] { actionCheckBoxCellView(selectCheckBox); });
    layoutContent();
}

// The exchange's width depends on the resolved font, so its cached value goes too; changeEvent
// drops the name's width.
void InstrumentAttributedTextCellView::resolveFonts() {
    // A part's own font fills in what it leaves open from the row's.
    plateFont_ = plateFontGiven_.resolve(font());
    exchangeFont_ = exchangeFontGiven_.resolve(font());
    exchangeWidth_.reset();
}

// flag() returns a reference, so the null picture it hands out must outlive the call.
const QPixmap& InstrumentAttributedTextCellView::noPicture() {
    static const QPixmap none;
    return none;
}

// A hidden row is skipped because Qt paints it anyway when it is shown. The flag holds from the
// first request to the next paintEvent, so ten changes in one refill cost one update().
void InstrumentAttributedTextCellView::askRepaint() {
    if (!repaintAsked_ && isVisible()) {
        repaintAsked_ = true;
        update();
    }
}

void InstrumentAttributedTextCellView::showPlate(const QString& text, const QColor& color) {
    if (text != plateText_ || color != plateColor_) {
        plateText_ = text;
        plateColor_ = color;
        askRepaint();
    }
}

// The texts are compared before name_ is overwritten. New highlighting over the same text repaints
// the row but raises no accessibility event, since the accessible name has not changed.
void InstrumentAttributedTextCellView::showName(const HighlightedText& name) {
    const bool renamed = !name_ || name_->text != name.text;
    name_ = name;
    nameWidth_.reset();
    askRepaint();
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// A description that appears or disappears can move the first line as well, so layoutContent has
// to follow; a mere change of its text needs only the repaint.
void InstrumentAttributedTextCellView::showDescription(const std::optional<HighlightedText>& description) {
    description_ = description;
    askRepaint();
}

// The flag stands against this text, so it moves at the next layoutContent, which measures the new
// width.
void InstrumentAttributedTextCellView::showExchange(const QString& exchange) {
    if (exchange != exchange_) {
        exchange_ = exchange;
        exchangeWidth_.reset();
        askRepaint();
    }
}

void InstrumentAttributedTextCellView::showExchangeInk(const QColor& ink) {
    if (ink != exchangeInk_) {
        exchangeInk_ = ink;
        askRepaint();
    }
}

// Compares what is seen before and after, with 0 standing for no flag: swapping the picture while
// the flag stays hidden goes from 0 to 0 and asks for nothing.
void InstrumentAttributedTextCellView::showFlag(bool shown, const QPixmap& flag) {
    const qint64 was = flagShown_ && !flag_.isNull() ? flag_.cacheKey() : 0;
    flagShown_ = shown;
    flag_ = flag;
    if ((flagShown_ && !flag_.isNull() ? flag_.cacheKey() : 0) != was) {
        askRepaint();
    }
}

void InstrumentAttributedTextCellView::showDelayTip(const QString& tip) {
    // The tip is read when the pointer rests on the mark: nothing to repaint.
    delayTip_ = tip;
}

// The mark is chosen only here, so after a change of theme or of the images it follows at the next
// call.
void InstrumentAttributedTextCellView::setBackgroundStyle(BackgroundStyle style) {
    InstrumentCellView::setBackgroundStyle(style);
    const QImage& themed = currentColorTheme() == ColorTheme::dark ? selectedImage : image;
    if (themed.isNull()) {
        if (!mark_.isNull()) {
            mark_ = QPixmap();
            markImageKey_ = 0;
            askRepaint();
        }
        return;
    }
    // Rows refilled while scrolling show the same few images: one picture each.
    if (themed.cacheKey() != markImageKey_ || mark_.isNull()) {
        mark_ = QPixmap::fromImage(themed);
        markImageKey_ = themed.cacheKey();
        askRepaint();
    }
}

void InstrumentAttributedTextCellView::setIsProggresHidden(bool hidden) {
    if (hidden != isProggresHidden_) {
        isProggresHidden_ = hidden;
        askRepaint();
    }
}

double InstrumentAttributedTextCellView::nameTextWidth() const {
    if (!name_) {
        return 0;
    }
    if (!nameWidth_) {
        nameWidth_ = HighlightedLabel::naturalWidth(*name_, font());
    }
    return *nameWidth_;
}

// An exact width already measured is preferred; a bound is not stored in nameWidth_, which must
// hold exact widths only.
double InstrumentAttributedTextCellView::nameTextWidthBound() const {
    if (!name_) {
        return 0;
    }
    return nameWidth_ ? *nameWidth_ : HighlightedLabel::naturalWidthBound(*name_, font());
}

double InstrumentAttributedTextCellView::exchangeTextWidth() const {
    if (!exchangeWidth_) {
        exchangeWidth_ = exchangeWidthOf(exchange_, exchangeFont_);
    }
    return *exchangeWidth_;
}

void InstrumentAttributedTextCellView::resizeEvent(QResizeEvent* event) {
    InstrumentCellView::resizeEvent(event);
    layoutContent();
}

void InstrumentAttributedTextCellView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        resolveFonts();
        nameWidth_.reset();
        layoutContent();
    }
    InstrumentCellView::changeEvent(event);
}

// With the default widths and a description, the box is at x 2, the plate at 22, the name at 58
// and the exchange at 258, ending at 408, with the mark at 412. In a row 300 wide, right is 298:
// the exchange is cut to 40 pixels and the mark moves back to 286.
void InstrumentAttributedTextCellView::layoutContent() {
    const int h = height();
    const bool twoLines = description_.has_value();
    const int top = twoLines ? 2 : (h - kRowLineHeight) / 2;
    int x = 2;
    if (selectCheckBoxWidth > 0) {
        const QRect box(x, (h - kRowLineHeight) / 2, selectCheckBoxWidth, kRowLineHeight);
        if (selectCheckBox->geometry() != box) {
            selectCheckBox->setGeometry(box);
        }
        x += selectCheckBoxWidth + 2;
    }
    const QRect plate(x, top + (kRowLineHeight - kRowPlateHeight) / 2, kRowPlateWidth, kRowPlateHeight);
    x += kRowPlateWidth + 6;
    // The texts keep their widths; the row's end cuts them short.
    const int right = width() - 2;
    // A text that begins past the row's end would get a negative width; clip makes it 0, and
    // paintEvent then skips the part.
    const auto clip = [right](int from, int wanted) { return std::max(0, std::min(wanted, right - from)); };
    const int nameWidth = rounded(labelNameWidth);
    const QRect name(x, top, clip(x, nameWidth), kRowLineHeight);
    const int exchangeLeft = x + nameWidth;
    const int exchangeWidth = rounded(labelExchangeWidth);
    const QRect exchange(exchangeLeft, top, clip(exchangeLeft, exchangeWidth), kRowLineHeight);
    // The flag stands just before the exchange's text, the marks after it.
    const int flagLeft =
        exchangeLeft + std::max(0, exchangeWidth - rounded(exchangeTextWidth())) - kRowFlagWidth - 4;
    // An exchange text 60 wide in a column 150 wide at 258 begins at 348, so the flag goes to 348
    // - 16 - 4 = 328. A text wider than its column counts as just filling it, and the row's end
    // limits the flag as well.
    const QRect flag(std::min(flagLeft, right - kRowFlagWidth), top + (kRowLineHeight - kRowFlagHeight) / 2,
                     kRowFlagWidth, kRowFlagHeight);
    const int markLeft = std::min(exchangeLeft + exchangeWidth + 4, right - kRowMarkSize);
    const QRect mark(markLeft, top + (kRowLineHeight - kRowMarkSize) / 2, kRowMarkSize, kRowMarkSize);
    const QRect progress(std::max(0, markLeft - kRowMarkSize - 2), top, kRowMarkSize, kRowLineHeight);
    const QRect description(x, top + kRowLineHeight, clip(x, rounded(labelDescriptionWidth)),
                            kRowDescriptionHeight);
    if (plate != plateRect_ || name != nameRect_ || exchange != exchangeRect_ || flag != flagRect_ ||
        mark != markRect_ || progress != progressRect_ || description != descriptionRect_) {
        plateRect_ = plate;
        nameRect_ = name;
        exchangeRect_ = exchange;
        flagRect_ = flag;
        markRect_ = mark;
        progressRect_ = progress;
        descriptionRect_ = description;
        askRepaint();
    }
}

bool InstrumentAttributedTextCellView::event(QEvent* event) {
    // The delay mark's tool tip over the mark, the row's own elsewhere.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The mark's rectangle is laid out even without a picture, so mark_ is checked too.
        // Passing markRect_ makes the tip close once the pointer leaves the mark.
        if (!delayTip_.isEmpty() && !mark_.isNull() && markRect_.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), delayTip_, this, markRect_);
            return true;
        }
    }
    return InstrumentCellView::event(event);
}

void InstrumentAttributedTextCellView::paintEvent(QPaintEvent*) {
    // Cleared first, so that a change arriving from here on can ask for another update.
    repaintAsked_ = false;
    QPainter painter(this);
    const QStyle& look = *style();
    // Each part is drawn in its own rectangle, clipped to it, as a part of
    // its own would draw itself.
    const auto inPart = [&painter](const QRect& part, const auto& draw) {
        if (part.isEmpty()) {
            return;
        }
        // The matching restore also undoes the pen, font and render hint a part sets, so no part
        // depends on the one drawn before it.
        painter.save();
        painter.translate(part.topLeft());
        painter.setClipRect(QRect(QPoint(), part.size()), Qt::IntersectClip);
        draw(QRect(QPoint(), part.size()));
        painter.restore();
    };
    inPart(plateRect_, [&](const QRect& area) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(area), 2, 2);
        painter.fillPath(plate, plateColor_);
        painter.setPen(plateInk_);
        painter.setFont(plateFont_);
        // Text 10 high in the 14 high plate starts 2 down; text taller than the plate starts at 0
        // and loses its lower edge to the clip.
        const double textHeight = QFontMetricsF(plateFont_).height();
        const QRectF textArea(0, std::max(0.0, (area.height() - textHeight) / 2), area.width(),
                              area.height());
        painter.drawText(textArea, static_cast<int>(Qt::AlignHCenter | Qt::AlignTop), plateText_);
    });
    if (name_) {
        inPart(nameRect_, [&](const QRect& area) {
            painter.setPen(palette().color(QPalette::WindowText));
            HighlightedLabel::draw(painter, area, *name_, font());
        });
    }
    if (description_) {
        inPart(descriptionRect_, [&](const QRect& area) {
            painter.setPen(palette().color(QPalette::WindowText));
            HighlightedLabel::draw(painter, area, *description_, font());
        });
    }
    if (!exchange_.isEmpty()) {
        inPart(exchangeRect_, [&](const QRect& area) {
            // The exchange's own ink when it has one: the text is drawn in
            // the role the ink is set on, not in the row's foreground role
            // (Text under a view's viewport, which would show the tree's ink).
            QPalette inked = palette();
            if (exchangeInk_.isValid()) {
                inked.setColor(QPalette::WindowText, exchangeInk_);
            }
            painter.setFont(exchangeFont_);
            look.drawItemText(&painter, area, Qt::AlignRight | Qt::AlignVCenter | kLabelTextFlags, inked,
                              isEnabled(), exchange_,
                              exchangeInk_.isValid() ? QPalette::WindowText : foregroundRole());
        });
    }
    if (flagShown_) {
        paintPicture(painter, look, flagRect_, flag_);
    }
    paintPicture(painter, look, markRect_, mark_);
    if (!isProggresHidden_) {
        inPart(progressRect_, [&](const QRect& area) {
            painter.setFont(font());
            look.drawItemText(&painter, area, Qt::AlignCenter | kLabelTextFlags, palette(), isEnabled(),
                              QStringLiteral("\u2026"), foregroundRole());
        });
    }
}

} // namespace quantelo
