/*
 * Translates a menu's title through a key built from the title itself, and remembers the title it
 * replaced. awakeFromNib has to run while the menu still has its layout title, as the key comes
 * from that text.
 */
#include "controls/views/LocalizedMenu.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"

namespace quantelo {

LocalizedMenu::LocalizedMenu(QWidget* parent) : QMenu(parent) {}

LocalizedMenu::LocalizedMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void LocalizedMenu::setTitle(const QString& title) {
    assertOnMainThread();
    const QString previous = QMenu::title();
    QMenu::setTitle(title);
    defTitle = previous;
}

QString LocalizedMenu::titleKey(const QString& title) {
    QString text = title.trimmed().toLower();
    bool wordStart = true;
    for (QChar& character : text) {
        if (character.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            character = character.toUpper();
            wordStart = false;
        }
    }
    // Each space becomes a dot, so "save  AS" with two spaces ends as "Save..As".
    text.replace(QLatin1Char(' '), QLatin1Char('.'));
    return QStringLiteral("MainMenu.Item.") + text;
}

void LocalizedMenu::awakeFromNib() {
    assertOnMainThread();
    const QString key = titleKey(QMenu::title());
    const QString translation = QString::fromStdString(localized(key.toStdString()));
    // An answer equal to the key counts as no translation: title and defTitle stay as they are.
    if (translation != key) {
        setTitle(translation);
    }
}

} // namespace quantelo
