#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace quantelo {

// A title and a value side by side on a plain background (the positions
// bar's figures). Callers set the two strings, then run updateTitle and
// updateValue; a new text colour rebuilds both itself. A click emits
// clicked(). Main thread only.
class DoubleLabelControl : public QWidget {
    Q_OBJECT
public:
    explicit DoubleLabelControl(QWidget* parent = nullptr);

    QString titleString;
    QString valueString;
    QColor backgroundColor = Qt::white;

    // The texts as drawn, made by the two updates; none before.
    const std::optional<QString>& titleAttributedString() const { return titleAttributed_; }
    const std::optional<QString>& valueAttributedString() const { return valueAttributed_; }

    void updateTitle();
    void updateValue();

    const QColor& textColor() const { return textColor_; }
    // An equal colour changes nothing; another rebuilds both texts and redraws.
    void setTextColor(const QColor& color);
    // How many times a new colour asked for a redraw.
    int colorRedraws() const { return colorRedraws_; }

    struct Layout {
        std::optional<QRectF> value; // already inset by dx on both sides
        std::optional<QRectF> title; // none when it does not fit beside the value
    };
    // Where the texts go in the bounds (y runs down from the top).
    Layout layout() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::optional<QString> titleAttributed_;
    std::optional<QString> valueAttributed_;
    QColor textColor_;
    int colorRedraws_ = 0;
};

} // namespace quantelo
