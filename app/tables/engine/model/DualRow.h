#pragma once

#include "properties/model/IProperty.h"
#include "theme/KXColor.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QObject;

namespace quantelo {

class DualRow;

// Told when the user shows or hides a line of a two-column table.
class DualRowDelegate {
public:
    virtual ~DualRowDelegate() = default;
    virtual void dualRowVisibilityChanged(DualRow& row) = 0;
};

// One line of a two-column (label and value) table: the label's localisation
// key, the value text and an optional second value shown at the right of the
// value cell in its share of the cell's width, the colours of both cells and
// whether the user hid the line. Its one setting, a check box with the two
// colour pairs under it, hides and colours the line. Main thread only.
class DualRow : public IProperty, public std::enable_shared_from_this<DualRow> {
public:
    QUANTELO_PROPERTY_HOLDER(DualRow)

    // `key` and `shortName` fall back to the name.
    explicit DualRow(std::string name, std::optional<std::string> key = std::nullopt,
                     std::optional<std::string> shortName = std::nullopt,
                     std::optional<std::string> overview = std::nullopt);
    // A line like `source` (its name, short name, overview, colours, values
    // and hidden state) with its own empty key, an empty prefix, the default
    // second-value share and no delegate; without a source, an empty line.
    static DualRow copying(const DualRow* source);

    std::optional<std::string> overview;
    std::string prefixName;
    std::string key;
    std::string name;
    std::string shortName;
    std::optional<KXColor> nameTextColor;
    std::optional<KXColor> nameBackgroundColor;
    std::string value;
    std::optional<KXColor> valueTextColor;
    std::optional<KXColor> valueBackgroundColor;
    // The second value; the owner redraws after setting it or its share.
    std::optional<std::string> alternativeValue;
    // The second value's share of the value cell, in per cent.
    int alternativeWidthPercent = 50;
    bool hidden = false;

    // Held weakly: told only while `lifetime` lives.
    void setDelegate(DualRowDelegate* delegate, QObject* lifetime);
    DualRowDelegate* delegate() const;

    // The line's check box (checked while shown) with "property.LabelColors"
    // and "property.ValueColors" under it. A newly chosen colour is stored; a
    // cleared one leaves the colour as it was. The handlers do nothing once
    // the row is gone (the row must be shared for them to act).
    DynPropertyList getProperties() override;
    DynPropertyList getDefaultProperties() override { return {}; }
    std::string propertiesKey() const override { return {}; }
    void propertiesDidChange() override {}

    // The check box's handler: a change of visibility stores it and tells the delegate.
    void visibilityChecked(bool checked);

private:
    DualRowDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
};

} // namespace quantelo
