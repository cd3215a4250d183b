#pragma once

#include <QMenu>

#include <optional>

namespace quantelo {

// A menu whose title, as a layout gave it, is replaced by its translation
// ("MainMenu.Item." and the capitalized title, spaces as dots). Main thread only.
class LocalizedMenu : public QMenu {
    Q_OBJECT
public:
    explicit LocalizedMenu(QWidget* parent = nullptr);
    explicit LocalizedMenu(const QString& title, QWidget* parent = nullptr);

    // Sets the title and keeps the one it had before in defTitle.
    void setTitle(const QString& title);

    // The layout's hook: translates the title the layout gave.
    void awakeFromNib();

    // The title before the last title change; none until one.
    std::optional<QString> defTitle;

    // The key of a title: "Edit" -> "MainMenu.Item.Edit", "main window" ->
    // "MainMenu.Item.Main.Window".
    static QString titleKey(const QString& title);
};

} // namespace quantelo
