#pragma once

#include "platform/NotificationCenter.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace quantelo {

// A caption next to (horizontal) or above (vertical) a control. Without its
// own colour the caption follows the theme's tab label colour. Main thread
// only.
class LabelWithViewStack : public QWidget {
    Q_OBJECT
public:
    // `leaveLabelTopFree`: the caption is not pinned to the top edge.
    LabelWithViewStack(const QString& label, std::optional<QColor> labelColor, QWidget* contentView,
                       Qt::Orientation orientation, bool leaveLabelTopFree = false,
                       QWidget* parent = nullptr);

    QLabel* labelView() const { return labelView_; }
    QWidget* contentView() const { return contentView_; }
    std::optional<QColor> labelColor;

    void changeColorTheme();

private:
    QLabel* labelView_ = nullptr;
    QPointer<QWidget> contentView_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
