#pragma once

#include "controls/inputs/KXTextEdit.h"

#include <QColor>

namespace quantelo {

// A search field of the laid-out views: in the dark theme it shows the
// "table.filter" placeholder under a translucent rounded tint; in the light
// theme it is the plain edit. Main thread only.
class KXSearchField : public KXTextEdit {
    Q_OBJECT
public:
    explicit KXSearchField(QWidget* parent = nullptr);

    // The tint laid over the field in the current theme (clear in the light one).
    static QColor tintColor();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
