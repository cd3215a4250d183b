#pragma once

class QColor;
class QLineEdit;

namespace quantelo {

// Styles the field's placeholder: its words (none: the empty text) in the
// colour, in the field's own font, or the system font of 14 points when the
// field was given none (which then becomes the field's font too, as a line
// edit draws its placeholder in its font). Main thread only.
void setPlaceholderAttributes(QLineEdit& field, const QColor& color);

} // namespace quantelo
