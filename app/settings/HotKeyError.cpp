/*
 * Makes the validation errors that carry a culprit, and turns any error into its localised
 * message. The hot key is held by shared ownership but the menu item only by a QPointer, so a
 * deleted item reads as null and the message gets an empty title.
 */
#include "settings/HotKeyError.h"

#include "controls/keys/HotKey.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace quantelo {

namespace {

// Puts the argument in place of the first "%@", both characters of it; a translation without the
// placeholder is returned as it is.
std::string withArgument(const char* key, const std::string& argument) {
    std::string text = localized(key);
    const std::size_t at = text.find("%@");
    if (at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}

// Drops the ampersands Qt uses to mark mnemonics: "&File" becomes "File".
std::string plain(QString title) { return title.remove(QLatin1Char('&')).toStdString(); }

} // namespace

HotKeyError HotKeyError::existsInApp(std::shared_ptr<const HotKey> other) {
    HotKeyError error(Kind::existsInApp);
    error.other_ = std::move(other);
    return error;
}

HotKeyError HotKeyError::existsInMenu(QAction* item) {
    HotKeyError error(Kind::existsInMenu);
    error.item_ = item;
    return error;
}

std::string HotKeyError::errorDescription() const {
    switch (kind_) {
    case Kind::existsInApp:
        return withArgument("general.settings.hotkeys.eror.existsInApp",
                            other_ ? localized(other_->localizedString) : std::string());
    case Kind::existsInMenu: {
        std::string title;
        if (item_) {
            // The menu that holds the item: the first menu among its widgets.
            const QMenu* holder = nullptr;
            for (QObject* widget : item_->associatedObjects()) {
                if ((holder = qobject_cast<const QMenu*>(widget)) != nullptr) {
                    break;
                }
            }
            title = holder ? plain(holder->title()) : plain(item_->text());
        }
        return withArgument("general.settings.hotkeys.eror.existsInMenu", title);
    }
    case Kind::invalid: return localized("general.settings.hotkeys.eror.invalid");
    case Kind::takenBySystem: return localized("general.settings.hotkeys.eror.takeBySystem");
    case Kind::editingKey: return localized("general.settings.hotkeys.eror.editingKey");
    }
    // Reached only by a kind outside the enumeration, since each case above returns.
    return localized("general.settings.hotkeys.eror.invalid");
}

} // namespace quantelo
