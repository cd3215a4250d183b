#include "controls/keys/HotKeyHelper.h"

#include "controls/keys/KeyLayout.h"

#include <QString>

namespace quantelo {

namespace {

std::string upperKey(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

} // namespace

HotKeyHelper& HotKeyHelper::shared() {
    static HotKeyHelper helper(KeyLayout::usLayout());
    return helper;
}

HotKeyHelper::HotKeyHelper(const KeyLayout& layout)
    : layout_(layout), functionalSet_{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                      103, 111, 105, 107, 113, 106, 64, 79,  80,  90} {}

std::optional<std::string> HotKeyHelper::characterForKeyCode(std::uint16_t keyCode) const {
    auto character = layout_.character(keyCode);
    if (!character || character->empty()) {
        return std::nullopt;
    }
    for (const QChar c : QString::fromStdString(*character)) {
        if (c.isSpace()) {
            return std::nullopt;
        }
    }
    return character;
}

void HotKeyHelper::buildTables() {
    if (!keyDictionary_.empty()) {
        return;
    }
    for (std::uint16_t code = 0; code <= 300; ++code) {
        const auto character = characterForKeyCode(code);
        if (!character) {
            continue;
        }
        keyDictionary_[upperKey(*character)].push_back(code);
        charKeyDictionary_[code] = *character;
    }
}

std::optional<std::vector<std::uint16_t>> HotKeyHelper::equivalentKeyCodes(std::uint16_t keyCode) {
    buildTables();
    const auto character = charKeyDictionary_.find(keyCode);
    const auto codes = keyDictionary_.find(
        character == charKeyDictionary_.end() ? std::string() : upperKey(character->second));
    if (codes == keyDictionary_.end()) {
        return std::nullopt;
    }
    return codes->second;
}

std::uint16_t HotKeyHelper::keyCodeForKeyName(const std::string& name) {
    buildTables();
    const auto codes = keyDictionary_.find(upperKey(name));
    return codes == keyDictionary_.end() || codes->second.empty() ? 0 : codes->second.front();
}

bool HotKeyHelper::isFunctionKey(std::uint16_t keyCode) const { return functionalSet_.contains(keyCode); }

} // namespace quantelo
