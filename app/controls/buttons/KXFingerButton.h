#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// A styled button that shows the pointing-hand cursor over it while it is
// enabled, and the normal arrow while disabled. Main thread only.
class KXFingerButton : public QLButton {
    Q_OBJECT
public:
    explicit KXFingerButton(QWidget* parent = nullptr);
    explicit KXFingerButton(const QString& title, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void resetCursorRects();
};

} // namespace quantelo
