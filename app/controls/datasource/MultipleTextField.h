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
// both colours are the label's text colour and both fonts its font. Main
// thread only.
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
};

} // namespace quantelo
