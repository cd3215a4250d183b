#pragma once

#include <QString>

#include <memory>

class QObject;
class QWidget;

namespace quantelo {

// Makes the one-time notices a panel shows (a text with a box not to show it
// again for that key). Null in the panel context until the notifications
// subsystem registers one. Main thread only.
class INotificationViewFactory {
public:
    virtual ~INotificationViewFactory() = default;
    // A notice for the key with the text, reporting to `target`; null when the
    // user asked before not to see it again for that key. The caller owns it.
    virtual std::unique_ptr<QWidget> makeNotificationView(const QString& key, const QString& text,
                                                          QObject* target) = 0;
};

} // namespace quantelo
