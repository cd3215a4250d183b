#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quantelo {

// A vertical stack laid out from the top down (y grows downwards inside
// it), the holder of the properties window's tab pages. Main thread only.
class FlippedStackView : public QWidget {
    Q_OBJECT
public:
    explicit FlippedStackView(QWidget* parent = nullptr);

    bool isFlipped() const { return true; }
    QVBoxLayout* stack() const { return stack_; }
    void addArrangedSubview(QWidget* view);

private:
    QVBoxLayout* stack_ = nullptr;
};

} // namespace quantelo
