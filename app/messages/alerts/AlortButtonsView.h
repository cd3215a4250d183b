#pragma once

#include "controls/WeakDelegate.h"

#include <QWidget>

namespace quantelo {

class QLButton;

// What the two buttons of a form's bar report.
class ButtonsControlDelegate {
public:
    virtual ~ButtonsControlDelegate() = default;
    virtual void leftButtonClicked() = 0;
    virtual void rightButtonClicked() = 0;
};

// The bar at the bottom of the alert form: create (or apply) on the left,
// cancel on the right, 95 by 20 each, 18 apart. Main thread only.
class AlortButtonsView : public QWidget {
    Q_OBJECT
public:
    explicit AlortButtonsView(QWidget* parent = nullptr);

    QLButton* leftButton = nullptr;
    QLButton* rightButton = nullptr;
    // A QObject implementing ButtonsControlDelegate, held weakly.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    void leftClick();
    void rightClick();
    // The theme's colours again.
    void applyColors();
    // The title colour that reads on the background: white on a dark one,
    // the theme's header text on a light one.
    static QColor titleColorOn(const QColor& background);

private:
    WeakDelegate<ButtonsControlDelegate> delegate_;
};

} // namespace quantelo
