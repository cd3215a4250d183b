#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace quantelo {

// A section caption followed by a horizontal rule to the right edge. The
// caption's width is measured at the first paint and kept. Main thread.
class LabelControl : public QWidget {
public:
    explicit LabelControl(const QRect& frame, QWidget* parent = nullptr);

    QColor colorLine;
    std::optional<double> length;
    double offset = 10;
    QString label;

    // Takes up `label` in the caption's font and colour; owners call it after
    // setting the label.
    void updateAttributedLabel();
    // Where the rule starts: the kept caption width plus the gap.
    double ruleStart() const { return length.value_or(0) + offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shown_;
    QColor textColor_;
};

} // namespace quantelo
