#pragma once

#include <QObject>
#include <QPointer>

namespace quantelo {

// A delegate held weakly: the object that implements Interface is a QObject
// whose destruction empties the link, so a control never calls a delegate that
// has gone (the event is dropped instead).
//
// The link empties as soon as the object's destruction has passed the class
// that implements Interface, not only at ~QObject: a widget's ~QWidget closes
// its window and moves the focus, and its child controls, still holding the
// link, report that focus-out to a delegate whose own parts are destroyed.
template <typename Interface>
class WeakDelegate {
public:
    WeakDelegate() = default;

    // The object must implement Interface; one that does not is held as none.
    void reset(QObject* object = nullptr) {
        object_ = dynamic_cast<Interface*>(object) != nullptr ? object : nullptr;
    }

    // The delegate while its object is whole; nullptr otherwise. The cast
    // goes through the object's QObject part, which lives until ~QObject: in
    // a base's destructor it sees only that base, which is no Interface.
    Interface* get() const {
        QObject* object = object_.data();
        return object != nullptr ? dynamic_cast<Interface*>(object) : nullptr;
    }

private:
    QPointer<QObject> object_;
};

} // namespace quantelo
