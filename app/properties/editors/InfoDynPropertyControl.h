#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace quantelo {

// The read-only editor of an information row: a caption on the left and a
// value on the right, each in its own colour (the theme's text field colour
// when none is given). The value starts right after the caption and takes the
// rest of the line, cut at its end when too long.
class InfoDynPropertyControl : public QWidget {
public:
    explicit InfoDynPropertyControl(const QRect& frame);

    void setValues(const QString& string1, const QString& string2, std::optional<QColor> color1,
                   std::optional<QColor> color2);

    QString string1;
    std::optional<QColor> color1;
    QString string2;
    std::optional<QColor> color2;
    QRect rect;
    QPointer<QLabel> label1;
    QPointer<QLabel> label2;

private:
    void buildLabels();
    QLabel* makeLabel(const QString& text, Qt::Alignment alignment);
};

} // namespace quantelo
