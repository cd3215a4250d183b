#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// The outlined, see-through buttons of the table panels: a clear fill and an
// outline in the palette's hotButtonColor. Its size is the title's and
// image's own plus the padding on both sides and 4 in height.
class AlternativeButton : public QLButton {
    Q_OBJECT
public:
    explicit AlternativeButton(QWidget* parent = nullptr);
    explicit AlternativeButton(const QString& title, QWidget* parent = nullptr);

    void applyStyle() override;
    QSize sizeHint() const override;
    // Keeps the origin and takes the size hint.
    void sizeToFit();
};

} // namespace quantelo
