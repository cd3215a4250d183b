#pragma once

// The application of the market panel tests: the shipped palette (light or
// dark) and the English string table in force, and the folder their
// pictures are left in beside their checked-in baselines.

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace quantelo::test {

QApplication& marketApplication();
// Applies the shipped palette of one theme (views read it as they are made).
void applyMarketTheme(bool dark);

// Leaves the picture in the market artefacts folder as NAME and compares it
// with its checked-in baseline (tests/app/market/baselines/NAME).
::testing::AssertionResult keepDepthPicture(const QImage& picture, const std::string& name);

} // namespace quantelo::test
