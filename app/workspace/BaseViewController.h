#pragma once

// The least form of the panel base: what the workspace needs of a panel to
// name it, store it in its own file and make it again. The panel kinds derive
// from it and give their settings holder name (holderClassName()), which is
// also their registry name.

#include "properties/model/IProperty.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <cstdint>
#include <string>

namespace quantelo {

class BaseViewController : public QWidget, public IProperty {
public:
    explicit BaseViewController(QWidget* parent = nullptr) : QWidget(parent) {}

    // The panel's workspace id, part of its file name; -1 until stored.
    std::int64_t id = -1;
    // Made from its kind's template rather than read from its own file.
    bool isNewController = false;
    // Docked in the workspace rather than in a window of its own.
    bool isAttached = true;

    // A registry name for panels whose holder name is none; empty by default.
    virtual std::string tableControllerName() const { return {}; }

    // The panel encoding written into the panel's file.
    virtual nlohmann::json encode() const { return nlohmann::json::object(); }

    DynPropertyList getProperties() override { return {}; }
};

} // namespace quantelo
