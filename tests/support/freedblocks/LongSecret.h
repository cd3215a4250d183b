#pragma once

// A long secret as a user types it (a password, a verification code), and
// the forms a freed block may hold it in: the UTF-8 the terminal sends and
// the UTF-16 of Qt's texts. With FreedBlocksWatch (FreedBlocks.h).

#include "support/freedblocks/FreedBlocks.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo::test {

// `length` characters, the same for a seed in every run: printable ASCII
// with a few Latin-1 letters (two bytes each in UTF-8). A run of eight of
// them is in no word or name the program frees on its own.
inline QString longSecret(qsizetype length, unsigned seed) {
    static const QString alphabet = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789"
                                                   "!#$%&*+-=?@^_~\u00e9\u00fc\u00df\u00f8\u00f1");
    QString typed;
    typed.reserve(length);
    std::uint32_t state = seed * 2654435761u + 1u;
    for (qsizetype index = 0; index < length; ++index) {
        state = state * 1664525u + 1013904223u;
        typed.append(alphabet.at(static_cast<qsizetype>((state >> 16) % alphabet.size())));
    }
    return typed;
}

// Types the text into the widget key by key, as a keyboard does (the
// characters QTest::keyClicks has no key for included).
inline void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

// The secrets' UTF-8 and UTF-16LE bytes, for a watch of all of them.
class HeldForms {
public:
    explicit HeldForms(std::initializer_list<QString> secrets) {
        for (const QString& secret : secrets) {
            forms_.push_back(secret.toStdString());
            forms_.emplace_back(reinterpret_cast<const char*>(secret.utf16()),
                                static_cast<std::size_t>(secret.size()) * sizeof(char16_t));
        }
        for (const std::string& form : forms_) {
            views_.push_back(form);
        }
    }
    const std::vector<std::string_view>& views() const { return views_; }

private:
    std::vector<std::string> forms_;
    std::vector<std::string_view> views_;
};

// What the blocks freed on this thread while `action` ran held: any run of
// eight bytes of a secret's forms.
struct FreedWhile {
    std::size_t freed = 0;
    std::size_t holding = 0;
};

template <class Action>
FreedWhile freedWhile(const HeldForms& forms, Action&& action) {
    const FreedBlocksWatch watch(forms.views(), 8);
    action();
    return {watch.freed(), watch.holding()};
}

} // namespace quantelo::test
