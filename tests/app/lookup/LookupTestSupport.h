#pragma once

#include <QImage>

#include <filesystem>
#include <string>

class QApplication;
class QWidget;

namespace quantelo::test {

// The one application of the lookup's tests, with the bundle's colour tables
// in force (light theme) and its English string table switched on.
QApplication& lookupApplication();

// Saves the widget's picture in the "lookup" artefact folder and answers it.
QImage saveLookupPicture(QWidget& widget, const std::string& file);

} // namespace quantelo::test
