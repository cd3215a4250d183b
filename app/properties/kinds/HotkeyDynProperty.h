#pragma once

#include "controls/keys/HotKey.h"
#include "controls/keys/HotkeyControlDelegate.h"
#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <functional>
#include <memory>

namespace quantelo {

class HotkeyDynProperty;

// Told after each edit the user makes in a hot-key row (the preferences'
// hot-key page).
class HotkeyDynPropertyDelegate {
public:
    virtual ~HotkeyDynPropertyDelegate() = default;
    virtual void hotkeyDidChange(HotkeyDynProperty& property) = 0;
};

// One hot key in the settings. The property edits the very HotKey it was
// given, so whoever shares that object sees each change at once; the row's
// visibility lives in the hot key too (`isHidden`), and is stored with it.
// Stored as "value", the hot key's own form, left out without a hot key.
// The editor (a check box and a key field) is installed by the hot-key
// package; without a hot key there is none.
class HotkeyDynProperty : public DynProperty,
                          public HotkeyControlDelegate,
                          public ChangesLoggingDynPropertyProtocol {
public:
    // The key, label and description are the hot key's localisation key
    // (the label and description localised); no title, no callback call.
    HotkeyDynProperty(std::shared_ptr<HotKey> hotkey, EPropertyGroupID groupID,
                      EPropertySubGroupID subGroupId,
                      std::function<void(const std::shared_ptr<HotKey>&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(HotkeyDynProperty)

    // A new property over a copy (HotKey::copy) of the source's hot key, or of
    // an F1 hot key when the source has none, with the source's group,
    // sub-group and callback; no delegate, no editor.
    static std::shared_ptr<HotkeyDynProperty> clone(const HotkeyDynProperty& source);

    const std::shared_ptr<HotKey>& value() const { return value_; }

    // The hot key's isHidden; true without a hot key, where setting does
    // nothing.
    bool hidden() const override;
    void setHidden(bool hidden) override;

    // The editor's report: its hot key becomes the value, the callback and
    // the editor follow, then the delegate and the change log hear of it.
    void hotkeyEdited(const std::shared_ptr<HotKey>& hotkey) override;

    // With a hot key on both sides, writes the other's key name (upper-cased),
    // character, key code, flags, value, error state and enabled flag into
    // this property's hot key; nothing else changes and nobody is told.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;
    // The enabled flag and the hot key's text.
    ChangeRecord changeRecord() const override;

    // The base keys, all required, and "value" when present (then a readable
    // hot key).
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::weak_ptr<HotkeyDynPropertyDelegate> delegate;
    std::function<void(const std::shared_ptr<HotKey>&)> closure;

private:
    // After each store by an edit: the callback, then the editor.
    void applyValue();

    std::shared_ptr<HotKey> value_;
};

} // namespace quantelo
