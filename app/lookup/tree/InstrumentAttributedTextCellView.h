#pragma once

#include "lookup/tree/InstrumentCellView.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
class QPixmap;

namespace quantelo {

class HighlightedLabel;
class InstrumentTypeSignTextField;

// The two-line row of a group, instrument, expiration, option series or
// strike in the lookup tree: check box, type plate, name with the exchange,
// its flag and the delayed-quotes mark on the first line, the description on
// the second. The three texts take the widths their owner gives them (cut
// short where the row ends); the busy mark shows while the progress is not
// hidden. Main thread only.
class InstrumentAttributedTextCellView : public InstrumentCellView {
    Q_OBJECT
public:
    static constexpr const char* identifier = "attributed_text_cell";

    explicit InstrumentAttributedTextCellView(QWidget* parent = nullptr);

    QPointer<QCheckBox> selectCheckBox;
    // The room of the check box; 0 hides it.
    int selectCheckBoxWidth = 18;
    QPointer<InstrumentTypeSignTextField> instrumentTypePlate;
    QPointer<HighlightedLabel> labelName;
    double labelNameWidth = 200;
    // Hidden when the row has no description.
    QPointer<HighlightedLabel> labelDescription;
    double labelDescriptionWidth = 200;
    QPointer<QLabel> labelExchange;
    double labelExchangeWidth = 150;
    QPointer<QLabel> flagImg;
    // The busy mark of a row whose content is still asked for.
    QPointer<QLabel> progressIndicator;

    bool isProggresHidden() const { return isProggresHidden_; }
    void setIsProggresHidden(bool hidden);

    // Shows the flag picture (a null one: none); the same picture again
    // leaves the label alone.
    void showFlag(const QPixmap& flag);

    // Gives the exchange's text its colour; the colour it has leaves the
    // label alone.
    void showExchangeInk(const QColor& ink);

    // Places the parts after a change of the widths or of the check box's room.
    void layoutContent();
    // The natural width of the exchange's text in its font; kept for the
    // last text and font (rows of one exchange follow each other).
    double exchangeTextWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isProggresHidden_ = true;
    // The picture flagImg shows (0: none).
    qint64 flagKey_ = 0;
    // The exchange's colour given (invalid: none yet).
    QColor exchangeInk_;
    // Every part placed once: from then on a part at its rectangle is left alone.
    bool partsPlaced_ = false;
    struct MeasuredText {
        QString text;
        QFont font;
        double width = 0;
    };
    mutable std::optional<MeasuredText> exchangeMeasure_;
};

} // namespace quantelo
