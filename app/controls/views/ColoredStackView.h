#pragma once

#include <QBoxLayout>
#include <QColor>
#include <QWidget>

namespace quantelo {

// A stack of views on a background colour, with an optional one-point border
// along its own edges (tool bar stacks, the settings table's content). The
// properties are settable by name. Main thread only.
class ColoredStackView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool isBordered READ isBordered WRITE setIsBordered)
    Q_PROPERTY(QColor borderedColor READ borderedColor WRITE setBorderedColor)
public:
    explicit ColoredStackView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    QBoxLayout* stack() const { return stack_; }

    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    bool isBordered() const { return isBordered_; }
    void setIsBordered(bool bordered);
    QColor borderedColor() const { return borderedColor_; }
    void setBorderedColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QBoxLayout* stack_ = nullptr;
    QColor backgroundColor_;
    bool isBordered_ = false;
    QColor borderedColor_;
};

} // namespace quantelo
