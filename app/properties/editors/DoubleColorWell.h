#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace quantelo {

class KXColorWell;

// Two colour wells side by side, 10 apart, each half of the rest of the
// width; the owner follows each well's colorChanged itself. Main thread only.
class DoubleColorWell : public QWidget {
    Q_OBJECT
public:
    explicit DoubleColorWell(const QRect& frame, QWidget* parent = nullptr);

    QPointer<KXColorWell> color1;
    QPointer<KXColorWell> color2;

    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

private:
    bool isEnabled_ = true;
};

} // namespace quantelo
