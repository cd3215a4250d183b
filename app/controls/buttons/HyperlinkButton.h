#pragma once

#include <QPushButton>
#include <QString>

#include <functional>

namespace quantelo {

// A text link drawn as an underlined button: a title, an identifier that
// tells its owner which link was clicked, and a click handler. Main thread
// only.
class HyperlinkButton : public QPushButton {
    Q_OBJECT
public:
    explicit HyperlinkButton(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const { return text(); }

    const QString& identifier() const { return identifier_; }
    void setIdentifier(const QString& identifier);

    // Runs with the clicked link.
    std::function<void(HyperlinkButton&)> onClick;

private:
    QString identifier_;
};

} // namespace quantelo
