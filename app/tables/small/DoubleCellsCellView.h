#pragma once

#include <QWidget>

class QLabel;

namespace quantelo {

// A table cell of two labels with a divider between them; the outline view
// that shows it styles the labels and the divider.
class DoubleCellsCellView : public QWidget {
    Q_OBJECT
public:
    explicit DoubleCellsCellView(QWidget* parent = nullptr);

    QLabel* firstTextField() const { return firstTextField_; }
    QLabel* secondTextField() const { return secondTextField_; }
    QWidget* divider() const { return divider_; }

private:
    QLabel* firstTextField_ = nullptr;
    QLabel* secondTextField_ = nullptr;
    QWidget* divider_ = nullptr;
};

} // namespace quantelo
