#pragma once

#include <QObject>
#include <QPointer>

namespace quantelo {

// A delegate held weakly: the object that implements Interface is a QObject
// whose destruction empties the link, so a control never calls a delegate that
// has gone (the event is dropped instead).
template <typename Interface>
class WeakDelegate {
public:
    WeakDelegate() = default;

    // The object must implement Interface; one that does not is held as none.
    void reset(QObject* object = nullptr) {
        object_ = object;
        delegate_ = dynamic_cast<Interface*>(object);
        if (delegate_ == nullptr) {
            object_ = nullptr;
        }
    }

    // The delegate while its object lives; nullptr otherwise.
    Interface* get() const { return object_.isNull() ? nullptr : delegate_; }

private:
    QPointer<QObject> object_;
    Interface* delegate_ = nullptr;
};

} // namespace quantelo
