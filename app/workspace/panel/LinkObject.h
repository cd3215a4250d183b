#pragma once

// The key of a link listener: the colour it registered under and the
// listener's identity, its object's address held through a QPointer (so a
// listener that went away without removing itself is seen as gone). Keys are
// equal when they name the same object, whatever their colour: a listener
// table holds at most one entry per panel.

#include "workspace/panel/LinkColor.h"

#include <QObject>
#include <QPointer>

namespace quantelo {

struct LinkObject {
    LinkColor linkColor = LinkColor::none;
    const QObject* value = nullptr;
    QPointer<const QObject> guard;

    LinkObject() = default;
    LinkObject(LinkColor color, const QObject* object) : linkColor(color), value(object), guard(object) {}

    // Whether the object is still alive.
    bool isAlive() const { return value != nullptr && !guard.isNull(); }
};

} // namespace quantelo
