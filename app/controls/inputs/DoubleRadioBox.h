#pragma once

#include "controls/WeakDelegate.h"

#include <QWidget>

class QRadioButton;

namespace quantelo {

// Told the choice after every click of a two-choice box (true: the left one).
class DoubleRadioBoxDelegate {
public:
    virtual ~DoubleRadioBoxDelegate() = default;
    virtual void doubleRadioBoxChanged(bool isLeft) = 0;
};

// A choice between two named options shown as two radio buttons side by
// side, the left one chosen at first; the titles are written in the theme's
// text field colour and both buttons follow the theme. A click chooses that
// button, turns the other off and tells the side delegate, also when it was
// already chosen. Main thread only.
class DoubleRadioBox : public QWidget {
    Q_OBJECT
public:
    DoubleRadioBox(const QString& leftTitle, const QString& rightTitle, QWidget* parent = nullptr);

    QRadioButton* leftButton = nullptr;
    QRadioButton* rightButton = nullptr;

    // `delegate` must implement DoubleRadioBoxDelegate; nullptr unsets it.
    void setSideDelegate(QObject* delegate) { sideDelegate_.reset(delegate); }

    bool isLeft() const { return isLeft_; }
    // Chooses a side from the owner, without telling the delegate; the
    // buttons change only when the left one does not show it already.
    void setIsLeft(bool left);
    // A click of one of the two buttons.
    void selectSide(QRadioButton* clicked);

private:
    bool isLeft_ = true;
    WeakDelegate<DoubleRadioBoxDelegate> sideDelegate_;
};

} // namespace quantelo
