#pragma once

#include <QString>

class QWidget;

namespace quantelo {

// Sets a button's tool tip and copies the same text into its accessible
// description, the placeholder value that screen readers and UI tests read.
// Every button of the application sets its tool tip through here; reading the
// tool tip is unchanged.
void setButtonToolTip(QWidget& button, const QString& toolTip);

} // namespace quantelo
