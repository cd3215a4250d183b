#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

namespace quantelo {

// What a ladder marker and a box of markers share: the hit areas the trading
// renderer sets when it draws one (zero for a part not shown), the hover
// flags it keeps for them, and the questions both answer. The base answers
// false or nothing. Main thread only.
class DomTradingObjectBase {
public:
    virtual ~DomTradingObjectBase() = default;

    QRectF closeRect;
    bool inCloseRect = false;
    QRectF infoRect;
    bool inInfoRect = false;
    QRectF trailingRect;
    bool inTrailingRect = false;
    QRectF boxRect;
    bool inRect = false;
    QRectF slRect;
    bool inSLRect = false;
    QRectF tpRect;
    bool inTPRect = false;
    // Where the pointer held the box when a drag started.
    QPointF offsetPoint;

    virtual bool isBuy() const { return false; }
    // More than one order or position behind it.
    virtual bool isGroup() const { return false; }
    virtual bool canBeTrailing() const { return false; }
    virtual bool isTrailingActive() const { return false; }
    // Waiting for the server's answer to a change.
    virtual bool isPending() const { return false; }
    virtual bool canAddSL() const { return false; }
    virtual bool canAddTP() const { return false; }
    // Takes the current price as the start of a drag.
    virtual void acceptMove() {}
    // The label drawn in the box.
    virtual QString infoText() const { return {}; }
};

} // namespace quantelo
