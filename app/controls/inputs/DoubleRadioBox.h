#pragma once

#include <QWidget>

#include <functional>

class QRadioButton;

namespace quantelo {

// A choice between two named options shown as two radio buttons side by
// side (the order side's buy and sell). The titles are shown as given. A
// click chooses that button, turns the other off and tells sideChanged with
// true for the left button, also when it was already chosen. Main thread.
class DoubleRadioBox : public QWidget {
public:
    DoubleRadioBox(const QString& leftTitle, const QString& rightTitle, QWidget* parent = nullptr);

    QRadioButton* leftButton = nullptr;
    QRadioButton* rightButton = nullptr;
    // Told of each click: true when the left button was clicked.
    std::function<void(bool)> sideChanged;

    bool isLeft() const { return isLeft_; }
    // Chooses a button without telling sideChanged.
    void setIsLeft(bool left);
    // A click of one button (true: the left one).
    void sideClick(bool left);

private:
    bool isLeft_ = false;
};

} // namespace quantelo
