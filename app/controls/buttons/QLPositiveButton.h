#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// A button in the buy colours.
class QLPositiveButton : public QLButton {
    Q_OBJECT
public:
    explicit QLPositiveButton(QWidget* parent = nullptr);
    explicit QLPositiveButton(const QString& title, QWidget* parent = nullptr);

    void applyStyle() override;
};

} // namespace quantelo
