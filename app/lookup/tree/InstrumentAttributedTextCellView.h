#pragma once

#include "lookup/highlight/SearchTextHighlight.h"
#include "lookup/tree/InstrumentCellView.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QCheckBox;

namespace quantelo {

// The two-line row of a group, instrument, expiration, option series or
// strike in the lookup tree: check box, type plate, name with the exchange,
// its flag and the delayed-quotes mark on the first line, the description on
// the second. The three texts take the widths their owner gives them (cut
// short where the row ends); the busy mark shows while the progress is not
// hidden. Only the check box is a widget of its own: the row paints the
// other parts itself, so a row refilled while scrolling is repainted once
// and nothing is laid out again. Its accessible name is the name's text.
// Main thread only.
class InstrumentAttributedTextCellView : public InstrumentCellView {
    Q_OBJECT
public:
    static constexpr const char* identifier = "attributed_text_cell";

    explicit InstrumentAttributedTextCellView(QWidget* parent = nullptr);

    QPointer<QCheckBox> selectCheckBox;
    // The room of the check box; 0 hides it.
    int selectCheckBoxWidth = 18;
    double labelNameWidth = 200;
    double labelDescriptionWidth = 200;
    double labelExchangeWidth = 150;

    // The type plate: its sign and colour (a row never given one shows an
    // empty white plate).
    const QString& plateText() const { return plateText_; }
    const QColor& plateColor() const { return plateColor_; }
    void showPlate(const QString& text, const QColor& color);

    // The name, highlighted; its plain text (empty: none).
    const std::optional<HighlightedText>& name() const { return name_; }
    QString nameText() const { return name_ ? name_->text : QString(); }
    void showName(const HighlightedText& name);
    // The description on the second line; none: the row is one line.
    const std::optional<HighlightedText>& description() const { return description_; }
    void showDescription(const std::optional<HighlightedText>& description);

    const QString& exchange() const { return exchange_; }
    void showExchange(const QString& exchange);
    // Gives the exchange's text its colour.
    void showExchangeInk(const QColor& ink);
    const QFont& exchangeFont() const { return exchangeFont_; }

    // The flag shown before the exchange's text (null: none).
    const QPixmap& flag() const { return flagShown_ ? flag_ : noPicture(); }
    void showFlag(bool shown, const QPixmap& flag);

    // The delayed-quotes mark: the theme's picture of `selectedImage` /
    // `image`, taken at every background style given (null: none), and the
    // tool tip shown over it.
    const QPixmap& delayMark() const { return mark_; }
    const QString& delayTip() const { return delayTip_; }
    void showDelayTip(const QString& tip);
    void setBackgroundStyle(BackgroundStyle style) override;

    bool isProggresHidden() const { return isProggresHidden_; }
    void setIsProggresHidden(bool hidden);

    // The natural width of the name in its font.
    double nameTextWidth() const;
    // At least the name's natural width, found without laying it out when
    // it is plain ASCII: what a caller needs that only asks whether it fits.
    double nameTextWidthBound() const;
    // The natural width of the exchange's text in its font.
    double exchangeTextWidth() const;

    // Places the parts after a change of the widths, of the check box's room
    // or of the description's presence.
    void layoutContent();
    // Where the delay mark is painted.
    QRect delayMarkRect() const { return markRect_; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static const QPixmap& noPicture();
    // Asks for one repaint of the row, however many parts change.
    void askRepaint();
    void resolveFonts();

    QString plateText_;
    QColor plateColor_ = Qt::white;
    QColor plateInk_;
    QFont plateFontGiven_;
    QFont plateFont_;
    std::optional<HighlightedText> name_;
    mutable std::optional<double> nameWidth_;
    std::optional<HighlightedText> description_;
    QString exchange_;
    QColor exchangeInk_;
    QFont exchangeFontGiven_;
    QFont exchangeFont_;
    mutable std::optional<double> exchangeWidth_;
    bool flagShown_ = false;
    QPixmap flag_;
    QPixmap mark_;
    // The image the mark was made of.
    qint64 markImageKey_ = 0;
    QString delayTip_;
    bool isProggresHidden_ = true;
    bool repaintAsked_ = false;
    QRect plateRect_;
    QRect nameRect_;
    QRect descriptionRect_;
    QRect exchangeRect_;
    QRect flagRect_;
    QRect markRect_;
    QRect progressRect_;
};

} // namespace quantelo
