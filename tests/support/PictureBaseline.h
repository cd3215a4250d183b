#pragma once

// A picture compared with its checked-in baseline: the same size, and no more
// than a few pixels off by more than a small step in any channel (rasterisers
// differ in the last bit of anti-aliasing between processors). A picture
// without a baseline fails. QUANTELO_UPDATE_BASELINES=1 writes the picture as
// its new baseline instead: look at every rewritten file before checking it in.
// On a mismatch the picture and a map of the differing pixels are left beside
// the artefact, as NAME.actual.png and NAME.diff.png.

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quantelo::test {

struct PictureTolerance {
    int channelStep = 8;               // a pixel differs when a channel moves more than this
    double differingFraction = 0.0005; // of all pixels, at most
};

inline bool updatingBaselines() {
    const char* value = std::getenv("QUANTELO_UPDATE_BASELINES");
    return value != nullptr && std::string(value) == "1";
}

inline ::testing::AssertionResult matchesBaseline(const QImage& picture,
                                                  const std::filesystem::path& baseline,
                                                  const std::filesystem::path& failureFolder,
                                                  PictureTolerance tolerance = {}) {
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    const QString baselineFile = QString::fromStdString(baseline.string());
    if (updatingBaselines()) {
        std::filesystem::create_directories(baseline.parent_path());
        if (!actual.save(baselineFile)) {
            return ::testing::AssertionFailure() << "cannot write the baseline " << baseline;
        }
        return ::testing::AssertionSuccess();
    }
    const std::string stem = baseline.stem().string();
    const auto keepActual = [&] {
        std::filesystem::create_directories(failureFolder);
        actual.save(QString::fromStdString((failureFolder / (stem + ".actual.png")).string()));
    };
    QImage expected;
    if (!expected.load(baselineFile)) {
        keepActual();
        return ::testing::AssertionFailure()
               << "no baseline " << baseline
               << ": run with QUANTELO_UPDATE_BASELINES=1 and check the picture in";
    }
    expected = expected.convertToFormat(QImage::Format_ARGB32);
    if (expected.size() != actual.size()) {
        keepActual();
        return ::testing::AssertionFailure()
               << baseline.filename() << ": " << actual.width() << "x" << actual.height()
               << " against the baseline's " << expected.width() << "x" << expected.height();
    }
    QImage diff(actual.size(), QImage::Format_ARGB32);
    diff.fill(Qt::white);
    long long differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int step =
                std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                          std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            if (step > tolerance.channelStep) {
                ++differing;
                d[x] = qRgb(255, 0, 0);
            }
        }
    }
    const double allowed =
        tolerance.differingFraction * static_cast<double>(actual.width()) * actual.height();
    if (static_cast<double>(differing) > allowed) {
        keepActual();
        diff.save(QString::fromStdString((failureFolder / (stem + ".diff.png")).string()));
        return ::testing::AssertionFailure()
               << baseline.filename() << ": " << differing << " pixels differ from the baseline (at most "
               << static_cast<long long>(allowed) << "); see " << failureFolder;
    }
    return ::testing::AssertionSuccess();
}

} // namespace quantelo::test
