#pragma once

#include <QWidget>

#include <functional>

namespace quantelo {

// A translucent placeholder that fills its parent and reports clicks (left or
// right) to its handler. Main thread only.
class PlaceholderView : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderView(QWidget* parent = nullptr);

    std::function<void()> onClickHandler;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fillParent();
};

} // namespace quantelo
