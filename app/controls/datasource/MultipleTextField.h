#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

namespace quantelo {

// A label that shows "title: value", the title and the value each in its own
// colour and font. Setting a part only stores it; updateText shows the
// parts. An empty title shows nothing at all, the value neither. At creation
// both colours are the label's text colour and both fonts its font. The
// label's text is the plain "title: value"; the two runs are painted by the
// label itself (no rich text to parse on every change). Main thread only.
class MultipleTextField : public QLabel {
    Q_OBJECT
public:
    explicit MultipleTextField(QWidget* parent = nullptr);

    QString title;
    QString value;
    std::optional<QColor> titleColor;
    std::optional<QColor> valueColor;
    std::optional<QFont> titleFont;
    std::optional<QFont> valueFont;

    void updateText();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The parts as last shown by updateText.
    QString shownTitle_;
    QString shownValue_;
    QColor shownTitleColor_;
    QColor shownValueColor_;
    QFont shownTitleFont_;
    QFont shownValueFont_;
};

} // namespace quantelo
