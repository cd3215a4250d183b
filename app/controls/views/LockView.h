#pragma once

#include <QWidget>

namespace quantelo {

// A full-size overlay that swallows the mouse and the keys, so nothing under
// it can be clicked or typed into while it is shown. Main thread only.
class LockView : public QWidget {
    Q_OBJECT
public:
    explicit LockView(QWidget* parent = nullptr);

    QWidget* lockView() const { return lockView_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* lockView_ = nullptr;
};

} // namespace quantelo
