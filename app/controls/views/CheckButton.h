#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace quantelo {

// A check box with a separate text label, both centred vertically in a
// 200 × 18 view, the label starting where the box ends. Main thread only.
class CheckButton : public QWidget {
    Q_OBJECT
public:
    explicit CheckButton(bool value = false, const QString& title = {}, QWidget* parent = nullptr);

    const bool value;
    const QString title;
    QCheckBox* button = nullptr;
    QLabel* labelView = nullptr;

private:
    void layoutContent();
};

} // namespace quantelo
