/*
 * Keeps what every property shares: identity, stored base keys, enabled and hidden flags, and the
 * lazily built editor with the view that places it. presentationView creates the editor on first
 * use, makeLabeledView wraps it for a window, and later changes reach the widgets through two
 * guarded pointers that turn null when a window deletes them. Decoding goes through
 * decodeBaseKeys, which rejects an object before it changes anything.
 */
#include "properties/model/DynProperty.h"

#include "foundation/numbers/StoredInteger.h"

#include "controls/views/LabelWithViewStack.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/JsonTextWriter.h"
#include "properties/model/DynPropertyEditorFactory.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>
#include <QWidget>

namespace quantelo {

DynProperty::Init DynProperty::localizedInit(std::string key, const std::string& descriptionKey,
                                             std::optional<std::string> tooltip, EPropertyGroupID group,
                                             EPropertySubGroupID subGroup) {
    Init init;
    // The label is looked up before the key is moved away; the other order would localize a
    // moved-from string.
    init.label = localized(key);
    init.key = std::move(key);
    init.descrip = localized(descriptionKey);
    init.descrip2 = std::string{};
    init.enableTooltip = std::move(tooltip);
    init.groupID = group;
    init.subGroupId = subGroup;
    return init;
}

DynProperty::Init DynProperty::localizedInit(std::string key, const std::string& descriptionKey,
                                             std::optional<std::string> tooltip,
                                             std::optional<QColor> labelColor) {
    // Three arguments match only the overload with defaults, so such a row gets group general and
    // sub-group view.
    Init init = localizedInit(std::move(key), descriptionKey, std::move(tooltip));
    init.labelColor = labelColor;
    return init;
}

// Members are initialised in declaration order, and enableTooltip is declared before
// disableTooltip. The fallback therefore copies the filled member, not the moved-from init field;
// swapping the two declarations would break it.
DynProperty::DynProperty(Init init)
    : labelColor(std::move(init.labelColor)), id(init.id), key(std::move(init.key)),
      enableTooltip(std::move(init.enableTooltip)),
      disableTooltip(init.disableTooltip ? std::move(init.disableTooltip) : enableTooltip),
      descrip(std::move(init.descrip)), descrip2(std::move(init.descrip2)), groupID(init.groupID),
      subGroupId(init.subGroupId), label_(std::move(init.label)), enable_(init.enable) {}

namespace {

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

DynProperty::~DynProperty() {
    // Runs before any deletion below, while the listener can still be given a living editor.
    if (innerView_ && editorListener.release) {
        editorListener.release(*innerView_);
    }
    // A caption row nobody placed goes too, with the editor inside it.
    if (showingView_ && showingView_ != innerView_ && showingView_->parent() == nullptr) {
        // Deleting the row also deletes its child editor, which clears innerView_, so the block
        // below does not delete it twice. On another thread the editor still has the row as parent
        // and is skipped there too.
        if (onGuiThread()) {
            delete showingView_.data();
        } else {
            showingView_->deleteLater();
        }
    }
    // An editor nobody placed in a window goes with its property, on its own
    // thread.
    if (innerView_ && innerView_->parent() == nullptr) {
        if (onGuiThread()) {
            delete innerView_.data();
        } else {
            innerView_->deleteLater();
        }
    }
}

std::string_view DynProperty::className() const { return "DynProperty"; }

void DynProperty::copyValue(const DynProperty&) {}

void DynProperty::encode(nlohmann::json& out) const {
    if (key) {
        out["key"] = *key;
    }
    out["groupID"] = rawValue(groupID);
}

void DynProperty::writeEncodedText(JsonTextWriter& out) const {
    nlohmann::json object = nlohmann::json::object();
    encode(object);
    out.value(object);
}

void DynProperty::writeBaseKeys(JsonTextWriter& out) const {
    out.key("groupID");
    out.value(static_cast<std::int64_t>(rawValue(groupID)));
    if (key) {
        out.key("key");
        out.value(*key);
    }
}

void DynProperty::applyTextChange(const std::string&) {}

const DynPropertyList* DynProperty::children() const { return nullptr; }

std::string DynProperty::storageKey() const {
    if (!key) {
        return {};
    }
    // Key "a" with raw group 2 and raw sub-group 3 gives "agroupID: 2 subGroupId:3". The uneven
    // spacing is part of the identity, so a tidied form would no longer match keys made this way.
    return *key + "groupID: " + std::to_string(rawValue(groupID)) +
           " subGroupId:" + std::to_string(rawValue(subGroupId));
}

QWidget* DynProperty::presentationView() {
    // innerView_ is also null after a window has deleted the editor, so the next call builds a new
    // one.
    if (!innerView_ && mayBuildEditor()) {
        innerView_ = createDynPropertyEditor(*this);
        if (innerView_ && !enable_) {
            innerView_->setEnabled(false);
        }
    }
    return innerView_;
}

QWidget* DynProperty::innerView() const { return innerView_; }

QWidget* DynProperty::showingView() const { return showingView_; }

void DynProperty::announceValue() {
    if (QWidget* editor = presentationView(); editor != nullptr && editorListener.show) {
        editorListener.show(*this, *editor);
    }
}

void DynProperty::announceValueToBuiltEditor() {
    if (QWidget* editor = innerView(); editor != nullptr && editorListener.show) {
        editorListener.show(*this, *editor);
    }
}

void DynProperty::setEnable(bool enable) {
    // An editor built later takes the flag then, so writing the flag it
    // already has builds none (settings lists are made by the dozen, with
    // every entry enabled, and most are never shown).
    const bool unchanged = enable == enable_;
    // Stored before presentationView runs, because an editor built there reads enable_ to choose
    // its starting state.
    enable_ = enable;
    if (QWidget* editor = unchanged ? innerView_.data() : presentationView()) {
        editor->setEnabled(enable);
    }
}

void DynProperty::setEnableWithTooltip(bool enable) {
    enableWithTooltip_ = enable;
    // The flag must change before the tooltip is applied, since the choice between the two
    // tooltips reads enable().
    setEnable(enable);
    applyShowingViewTooltip();
}

void DynProperty::setHidden(bool hidden) {
    hidden_ = hidden;
    if (showingView_) {
        showingView_->setHidden(hidden);
    }
}

void DynProperty::applyShowingViewTooltip() {
    if (!showingView_) {
        return;
    }
    const std::optional<std::string>& tip = this->enable() ? enableTooltip : disableTooltip;
    showingView_->setToolTip(tip ? QString::fromStdString(localized(*tip)) : QString());
}

QWidget* DynProperty::makeLabeledView(Qt::Orientation orientation, double labelWidth, double contentWidth,
                                      QWidget* parent) {
    QWidget* editor = presentationView();
    if (editor == nullptr) {
        return nullptr;
    }
    if (allowResizeContentWidth) {
        // The cast cuts the fraction off: 99.9 becomes 99 pixels.
        editor->setFixedWidth(static_cast<int>(contentWidth));
    }
    if (title) {
        auto* row = new LabelWithViewStack(QString::fromStdString(*title), labelColor, editor, orientation,
                                           centeredLabel, parent);
        if (row->labelView() != nullptr && orientation == Qt::Horizontal) {
            row->labelView()->setFixedWidth(static_cast<int>(labelWidth));
        }
        showingView_ = row;
    } else {
        // setParent hides a widget even when the parent stays the same, so it is called only for a
        // real change; setHidden below then shows the editor again unless the property is hidden.
        if (parent != nullptr && editor->parentWidget() != parent) {
            editor->setParent(parent);
        }
        showingView_ = editor;
    }
    const int rowHeight = static_cast<int>(height);
    // With the caption above, the row must hold caption and editor together, so only the editor
    // gets the fixed height.
    if (orientation == Qt::Vertical) {
        editor->setFixedHeight(rowHeight);
    } else {
        showingView_->setFixedHeight(rowHeight);
    }
    showingView_->setHidden(hidden());
    const std::optional<std::string>& tip = enable() ? enableTooltip : disableTooltip;
    // Without a tooltip key, a tip the view already carries stays, whereas applyShowingViewTooltip
    // clears it.
    if (tip) {
        showingView_->setToolTip(QString::fromStdString(localized(*tip)));
    }
    return showingView_;
}

bool DynProperty::decodeBaseKeys(const nlohmann::json& in) {
    if (!in.is_object()) {
        return false;
    }
    const auto keyIt = in.find("key");
    const auto groupIt = in.find("groupID");
    // Both keys are checked before either member is written, so a false answer leaves the property
    // unchanged.
    if (keyIt == in.end() || !keyIt->is_string() || groupIt == in.end() || !groupIt->is_number()) {
        return false;
    }
    key = keyIt->get<std::string>();
    // A value that names no group reads as general, a number no integer
    // holds (1e300, a fraction) too.
    const std::optional<std::int64_t> raw = storedIntegerIfFits<std::int64_t>(*groupIt);
    const auto group = raw ? fromRaw<EPropertyGroupID>(*raw) : std::nullopt;
    groupID = group.value_or(EPropertyGroupID::general);
    return true;
}

std::optional<std::int64_t> storedInteger(const nlohmann::json& value, std::int64_t lowest,
                                          std::int64_t highest) {
    // Tested first because is_number_integer is also true for unsigned numbers; a value above the
    // signed maximum must be compared before it is cast.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = storedInteger<std::uint64_t>(value);
        // A bound is cast only when it isn't negative. A lowest of -5 would turn into
        // 18446744073709551611 and reject nearly everything. With the range [-5, 10], 7 passes and
        // 12 gives nothing.
        if (highest < 0 || number > static_cast<std::uint64_t>(highest) ||
            (lowest > 0 && number < static_cast<std::uint64_t>(lowest))) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    // Floating-point numbers stop here, even whole ones such as 2.0.
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const std::int64_t number = storedInteger<std::int64_t>(value);
    if (number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

bool DynProperty::mayBuildEditor() const { return !copyingRightNow && onGuiThread(); }

std::shared_ptr<DynProperty> EmptyDynProperty::decode(const nlohmann::json& in) {
    // Starts from an empty Init, so only key and group come from the JSON and the rest keeps its
    // defaults; a failed read gives null.
    auto property = std::make_shared<EmptyDynProperty>(Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
