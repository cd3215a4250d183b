#pragma once

class QLineEdit;

namespace quantelo {

// How a feed cell's edit field lays out its text: on the medium background,
// the text 6 points right of and 1 point below the cell's own text frame.
class RssTextFieldCell {
public:
    static constexpr int textOffsetX = 6;
    static constexpr int textOffsetY = 1;

    static void apply(QLineEdit& field);
};

} // namespace quantelo
