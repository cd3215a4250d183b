#pragma once

#include "platform/NotificationCenter.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;

namespace quantelo {

class HyperlinkButton;

// What the About window shows: the build's own values unless given.
struct AboutInfo {
    QString version;
    QString build;
    // "MMM d yyyy" in English, as the build writes it.
    QString buildDate;
    QUrl privacyAddress;
    // The build's moment, ISO 8601 in UTC; empty when only the date is known.
    QString buildMoment;

    static AboutInfo compiled();
    // The day of the build in the zone the application shows its times in
    // (from the moment when it parses, else the date as written); none when
    // neither parses.
    std::optional<QDate> parsedBuildDate() const;
};

// The About window: version, build and build date over the theme's
// background, a link to the privacy policy and a close button. Follows theme
// changes. Main thread only.
class AboutViewController : public QWidget {
    Q_OBJECT

public:
    explicit AboutViewController(AboutInfo info = AboutInfo::compiled(), QWidget* parent = nullptr);

    QLabel* versionTextField() const { return versionTextField_; }
    QLabel* buildTextField() const { return buildTextField_; }
    QLabel* dateOfBuildTextField() const { return dateOfBuildTextField_; }
    HyperlinkButton* legButton() const { return legButton_; }
    void applyTheme();

private:
    AboutInfo info_;
    QWidget* versionView_ = nullptr;
    QLabel* versionTextField_ = nullptr;
    QLabel* buildTextField_ = nullptr;
    QLabel* dateOfBuildTextField_ = nullptr;
    QLabel* copyrightField_ = nullptr;
    HyperlinkButton* legButton_ = nullptr;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
