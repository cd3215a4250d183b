#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

class QEvent;

namespace quantelo {

class QLButton;

// Keeps a panel's trading buttons in their place while what the panel shows
// is not live: each stays enabled to the pointer and drawn disabled whatever
// the panel's own checks set meanwhile, so that a press reaches the panel,
// which says why. Live again, each takes the enabled state the panel last
// gave it; a button the panel enabled meanwhile was enabled already, so the
// panel runs its checks again once live. Main thread only.
class NotLiveControls : public QObject {
public:
    explicit NotLiveControls(QObject* parent = nullptr);

    void add(QLButton* button);
    void setNotLive(bool notLive);
    bool isNotLive() const { return notLive_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Held {
        QPointer<QLButton> button;
        bool wanted = true; // the enabled state the panel gave it
    };
    void put(Held& held, bool enabled, bool drawnDisabled);

    std::vector<Held> held_;
    bool notLive_ = false;
    bool applying_ = false;
};

} // namespace quantelo
