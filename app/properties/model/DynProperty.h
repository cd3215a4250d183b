#pragma once

#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"
#include "theme/branding/ViewInfoData.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QPointer>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace quantelo {

class DynProperty;
class JsonTextWriter;
using DynPropertyList = std::vector<std::shared_ptr<DynProperty>>;

// The window that shows a property, asked to rebuild when a change of that
// property changes which properties apply.
class DynPropertyReloadDelegate {
public:
    virtual ~DynPropertyReloadDelegate() = default;
    virtual void reloadProperties() = 0;
};

// Names a concrete property class: the name is stored as the "type" of its
// values, so every concrete class states its own (a derived class does not
// inherit its base's row of the class table).
#define QUANTELO_DYN_PROPERTY_CLASS(Name)                                                                    \
    std::string_view className() const override {                                                            \
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(*this)>, Name>,                            \
                      "the macro names the class it sits in");                                               \
        return #Name;                                                                                        \
    }

// One editable setting: its storage identity (key, group, sub-group), what a
// settings window shows of it, and in the concrete classes its value and change
// callback. Properties are shared by reference between the holder, the settings
// window and the property manager. The model builds no widget itself: the
// editor comes from the editor factory (properties/editors), on the GUI thread
// only and never while a stored value is being copied in.
class DynProperty : public std::enable_shared_from_this<DynProperty> {
public:
    // The designated constructor's arguments; an absent disableTooltip takes
    // enableTooltip.
    struct Init {
        std::optional<std::int64_t> id{};
        std::optional<std::string> key{};
        std::optional<std::string> label{};
        std::optional<QColor> labelColor{};
        std::optional<std::string> descrip{};
        std::optional<std::string> descrip2{};
        std::optional<std::string> enableTooltip{};
        std::optional<std::string> disableTooltip{};
        EPropertyGroupID groupID = EPropertyGroupID::general;
        EPropertySubGroupID subGroupId = EPropertySubGroupID::general;
        // The flag the property starts with; an editor built later takes it.
        bool enable = true;
    };

    // The usual start of a settings row: its key is also its label's
    // localization key, the description is localized, there is no second
    // description (an empty one) and the tool tip is shown while enabled.
    static Init localizedInit(std::string key, const std::string& descriptionKey,
                              std::optional<std::string> tooltip = std::nullopt,
                              EPropertyGroupID group = EPropertyGroupID::general,
                              EPropertySubGroupID subGroup = EPropertySubGroupID::view);
    // The same start for a row whose title has its own colour (none: the
    // theme's).
    static Init localizedInit(std::string key, const std::string& descriptionKey,
                              std::optional<std::string> tooltip, std::optional<QColor> labelColor);

    explicit DynProperty(Init init);
    virtual ~DynProperty();
    DynProperty(const DynProperty&) = delete;
    DynProperty& operator=(const DynProperty&) = delete;

    // The class name stored as "type"; "DynProperty" is in no class table.
    virtual std::string_view className() const;

    // Takes the value (only the value) of another property of the same class.
    virtual void copyValue(const DynProperty& other);
    // Whether copyValue leaves this property and the one it copied to sharing
    // state either may change (records held by pointer): a stored set holding
    // such a property is not handed to more than one holder.
    virtual bool copyValueSharesState() const { return false; }

    // Writes the class's value keys and the base keys "key" (when present) and
    // "groupID" into one JSON object.
    virtual void encode(nlohmann::json& out) const;
    // Writes the text of that object as its dump() would (members sorted):
    // the base encodes the object and writes it; the classes a drawing's
    // settings hold write theirs straight, building no JSON.
    virtual void writeEncodedText(JsonTextWriter& out) const;

    // The user edited the text of the property's text field; the text kinds
    // take it as their value.
    virtual void applyTextChange(const std::string& text);

    // The children of a group or check-list property; none for other kinds.
    virtual const DynPropertyList* children() const;

    // The key followed directly by "groupID: ", the group's raw value,
    // " subGroupId:" and the sub-group's raw value. Empty without a key: such a
    // property is neither stored nor restored.
    std::string storageKey() const;

    // The editor, built on first use when on the GUI thread and no copy runs;
    // absent otherwise.
    QWidget* presentationView();
    QWidget* innerView() const;

    // How the editor built for the property follows it; the editor factory
    // sets it when it builds the editor. `show` shows each value the property
    // announces; `release` runs when the property goes while a window keeps
    // the editor. Main thread.
    struct EditorListener {
        std::function<void(DynProperty&, QWidget&)> show;
        std::function<void(QWidget&)> release;
    };
    EditorListener editorListener;
    // Announces a new value to the editor, built first when it may be.
    void announceValue();
    // Announces a new value to an editor built already; builds none.
    void announceValueToBuiltEditor();

    virtual std::optional<std::string> label() const { return label_; }
    void setLabel(std::optional<std::string> label) { label_ = std::move(label); }
    virtual bool hidden() const { return hidden_; }
    // Stores the flag and hides or shows the placed view.
    virtual void setHidden(bool hidden);
    virtual bool enable() const { return enable_; }
    // Stores the flag and pushes it into the editor (building it when it may).
    virtual void setEnable(bool enable);
    bool enableWithTooltip() const { return enableWithTooltip_; }
    // Writes enable, then gives the placed view the localized tooltip of the
    // state (enableTooltip or disableTooltip; none when that key is absent).
    void setEnableWithTooltip(bool enable);

    // The editor with its caption, as a window places it: with a title, a
    // caption row (beside the editor for Qt::Horizontal, the caption
    // labelWidth wide; above it for Qt::Vertical); without one, the editor
    // itself. The row (or, under a caption above, the editor) is `height`
    // high; with allowResizeContentWidth the editor is contentWidth wide. It
    // becomes showingView, hidden and tooltipped as the property says.
    // Nothing, and no change, when the editor cannot be built now. Made in
    // `parent`, the widget of the panel that places it, the view shows there
    // at once; without one it is a window until it is placed, laid out as
    // one, and keeps that window's minimum size in the panel.
    QWidget* makeLabeledView(Qt::Orientation orientation, double labelWidth, double contentWidth,
                             QWidget* parent = nullptr);
    // The view placed in a window: the caption row or the editor; none until
    // makeLabeledView. A row nobody placed goes with the property.
    QWidget* showingView() const;

    double height = 22;
    std::function<void(const std::any&)> loggingClosure;
    std::weak_ptr<DynPropertyReloadDelegate> reloadDelegate;
    bool copyingRightNow = false;
    bool allowResizeContentWidth = false;
    int priority = 1000;
    std::optional<QColor> labelColor;
    std::optional<std::string> title;
    std::optional<std::int64_t> id;
    std::optional<std::string> key;
    std::optional<std::string> enableTooltip;
    std::optional<std::string> disableTooltip;
    std::optional<std::string> descrip;
    std::optional<std::string> descrip2;
    EPropertyGroupID groupID = EPropertyGroupID::general;
    EPropertySubGroupID subGroupId = EPropertySubGroupID::general;
    std::optional<ViewInfoData> viewInfo;
    bool centeredLabel = true;

protected:
    // Reads the base keys into this property: "key" (text) and "groupID" (an
    // integer; a raw value that names no group gives general, as does a
    // number no integer holds), both required.
    // Answers false when either is missing or of another JSON type.
    bool decodeBaseKeys(const nlohmann::json& in);
    // Writes the base keys as members of an object being written:
    // "groupID", then "key" when present, where they sort before a class's
    // own keys (each of which sorts after "key").
    void writeBaseKeys(JsonTextWriter& out) const;

    // Whether an editor may be built now: the GUI thread and no copy running.
    bool mayBuildEditor() const;

    QPointer<QWidget> innerView_;

private:
    void applyShowingViewTooltip();

    QPointer<QWidget> showingView_;
    std::optional<std::string> label_;
    bool hidden_ = false;
    bool enable_ = true;
    bool enableWithTooltip_ = true;
};

// A stored whole number inside [lowest, highest]; nothing for another JSON
// type or a number outside the range (never wrapped into it). The parser keeps
// non-negative numbers unsigned, so both forms are compared as they stand.
std::optional<std::int64_t> storedInteger(const nlohmann::json& value, std::int64_t lowest,
                                          std::int64_t highest);

// A placeholder row without a value: base keys only, an empty editor.
class EmptyDynProperty : public DynProperty {
public:
    using DynProperty::DynProperty;
    QUANTELO_DYN_PROPERTY_CLASS(EmptyDynProperty)

    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);
};

} // namespace quantelo
