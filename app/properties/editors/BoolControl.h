#pragma once

#include "properties/model/BoolControlDelegate.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;

namespace quantelo {

// A check box with a title and a subtitle, the editor of an on/off setting. The
// owner makes it, becomes its delegate and names its button after its key.
class BoolControl : public QWidget {
public:
    BoolControl(const QString& title, const QString& subtitle, bool state, const QRect& frame);

    BoolControlDelegate* delegate = nullptr;
    QPointer<QCheckBox> button;

    bool isEnabled() const { return enabled_; }
    void setIsEnabled(bool enabled);

private:
    bool enabled_ = true;
};

} // namespace quantelo
