#pragma once

// The application of the chart tests: the shipped light palette, English
// string table and UTC formatter zone in force, the folder its pictures are left in and their
// checked-in baselines.

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quantelo::test {

QApplication& chartApplication();
std::filesystem::path chartArtefactFolder();

// Leaves the picture in the chart artefacts folder as NAME and compares it
// with its checked-in baseline (tests/app/chart/baselines/NAME).
::testing::AssertionResult keepChartPicture(const QImage& picture, const std::string& name);

} // namespace quantelo::test
