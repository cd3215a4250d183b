/*
 * Keeps one font, tells its owner and editor when it changes, and converts it to and from a stored
 * name and size through FontWrapper. Both setValue and copyValue end in the same store, callback,
 * announce sequence, while construction and decoding fill value_ directly and tell nobody.
 */
#include "properties/kinds/FontDynProperty.h"

#include "controls/views/Font.h"
#include "theme/FontWrapper.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <string_view>

namespace quantelo {

FontDynProperty::FontDynProperty(QFont font, std::string key, std::optional<std::string> tooltip,
                                 EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
                                 std::function<void(const QFont&)> closure)
    : DynProperty([&] {
          Init init = localizedInit(std::move(key), std::string(), std::move(tooltip), groupID, subGroupId);
          init.descrip = std::string();
          return init;
      }()),
      closure(std::move(closure)), value_(std::move(font)) {
    allowResizeContentWidth = true;
    title = label();
}

const QFont& FontDynProperty::defaultFont() {
    // Built on the first call and then shared, so callers get a reference to one object that lives
    // until the program ends.
    static const QFont font = [] {
        QFont face = Font::propertyEditor();
        face.setPointSizeF(13);
        return face;
    }();
    return font;
}

void FontDynProperty::setValue(QFont font) {
    // The value is stored before the callback runs, so a callback that reads value() already sees
    // the new font.
    value_ = std::move(font);
    if (closure) {
        closure(value_);
    }
    announceValue();
}

void FontDynProperty::copyValue(const DynProperty& other) {
    // A property of another class is ignored without any notification.
    if (const auto* source = dynamic_cast<const FontDynProperty*>(&other)) {
        setValue(source->value_);
    }
}

void FontDynProperty::encode(nlohmann::json& out) const {
    out["value"] = FontWrapper::fromFont(value_).encode();
    DynProperty::encode(out);
}

namespace {

// The family of a stored name, without the traits FontWrapper appends.
QString storedFamily(std::string_view name) {
    // The order matters: "Arial Bold Italic" loses " Italic", then " Bold", and gives "Arial";
    // tried the other way round, " Bold" would not be at the end and would stay. A name that is
    // nothing but a suffix is left whole, so the family never becomes empty.
    for (std::string_view suffix : {" Italic", " Bold"}) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
        }
    }
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

std::shared_ptr<DynProperty> FontDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object() || !in.contains("value")) {
        return nullptr;
    }
    const std::optional<FontWrapper> stored = FontWrapper::decode(in["value"]);
    if (!stored) {
        return nullptr;
    }
    auto property = std::make_shared<FontDynProperty>(
        defaultFont(), std::string(), std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::general);
    // A face the system lacks keeps the default, size included. Without a
    // GUI application there is no font database to ask (settings read by a
    // tool or off screen): the stored face is kept as it stands.
    if (QGuiApplication::instance() == nullptr) {
        QFont font(storedFamily(stored->name));
        // A size of zero or less is not a valid point size for Qt, so the font then keeps the size
        // it was built with.
        if (stored->size > 0) {
            font.setPointSizeF(stored->size);
        }
        font.setBold(stored->name.find(" Bold") != std::string::npos);
        font.setItalic(stored->name.ends_with(" Italic"));
        property->value_ = font;
    } else if (QFontDatabase::hasFamily(storedFamily(stored->name))) {
        property->value_ = stored->font(defaultFont());
    }
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
