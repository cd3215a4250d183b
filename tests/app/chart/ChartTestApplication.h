#pragma once

// The application of the chart tests: the shipped light palette and English
// string table in force, and the folder its pictures are left in.

#include <QApplication>

#include <filesystem>

namespace quantelo::test {

QApplication& chartApplication();
std::filesystem::path chartArtefactFolder();

} // namespace quantelo::test
