#pragma once

#include "controls/inputs/KXTextEdit.h"

namespace quantelo {

class ScrollabelTextEdit;

// What a ScrollabelTextEdit reports (held weakly).
class ScrollabelTextEditDelegate {
public:
    virtual ~ScrollabelTextEditDelegate() = default;
    virtual void scrollabelTextEditUp(ScrollabelTextEdit& edit) = 0;
    virtual void scrollabelTextEditDown(ScrollabelTextEdit& edit) = 0;
    virtual void scrollabelTextEditEscape(ScrollabelTextEdit& edit) = 0;
    // Whether Escape now is the owner's alone (a list it shows to put away):
    // then the key stops at the edit and its parents never see it.
    virtual bool scrollabelTextEditTakesEscape(const ScrollabelTextEdit& /*edit*/) const { return false; }
};

// A KXTextEdit that reports the Up and Down arrows and Escape (on release)
// and the vertical wheel (while enabled: rolled away from the user is up) to
// its owner, which steps or corrects its value; the edit changes nothing
// itself. The key events also go on to the edit's parents, but for an Escape
// the owner takes.
class ScrollabelTextEdit : public KXTextEdit {
    Q_OBJECT
public:
    explicit ScrollabelTextEdit(KXColoringStyle style, QWidget* parent = nullptr);

    // `delegate` must implement ScrollabelTextEditDelegate; nullptr unsets it.
    void setScrollabelDelegate(QObject* delegate) { scrollabelDelegate_.reset(delegate); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    WeakDelegate<ScrollabelTextEditDelegate> scrollabelDelegate_;
    // The Escape pressed last was the owner's: its release is too.
    bool escapeTaken_ = false;
};

} // namespace quantelo
