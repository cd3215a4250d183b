#pragma once

#include "theme/ColorTheme.h"

#include <QImage>
#include <QString>

#include <filesystem>

class QApplication;
class QWidget;

namespace quantelo::test {

// The one application of the controls' tests.
QApplication& controlsApplication();

// Where the pictures go: QUANTELO_TEST_ARTEFACTS, or "artefacts" in the
// folder the test runs in; then "controls".
std::filesystem::path controlsArtefactFolder();

// Saves the widget's picture under the name and answers it.
QImage savePicture(QWidget& widget, const std::string& file);

// Puts a theme in force for the life of the scope: the palette takes its
// colours, the theme reader answers it and the theme notification is posted,
// as the settings do. The light theme comes back at the end.
class ScopedTheme {
public:
    explicit ScopedTheme(ColorTheme theme);
    ~ScopedTheme();
    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;

    static void apply(ColorTheme theme);
};

} // namespace quantelo::test
