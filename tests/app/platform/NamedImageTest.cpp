#include "platform/NamedImage.h"

#include "platform/BundleResources.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QColor>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// A bundle folder holding "images/<name>.png" pictures of one colour each.
struct PictureBundle {
    fs::path folder = test::makeTempDir("quantelo-named-image");

    PictureBundle() { fs::create_directories(folder / "images"); }
    ~PictureBundle() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void add(const char* name, QColor colour, QSize size = QSize(4, 3)) const {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString((folder / "images" / name).string() + ".png")));
    }
};

TEST(NamedImageTest, ACachedPictureIsTheDecodedFileSharedNotCopied) {
    test::testApplication();
    PictureBundle bundle;
    bundle.add("swatch", QColor(10, 200, 30, 128), QSize(5, 2));
    const ScopedBundleResourceFolder guard(bundle.folder);

    const QImage fresh(QString::fromStdString((bundle.folder / "images/swatch.png").string()));
    const QImage first = namedImage(QStringLiteral("swatch"));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first, fresh); // same size, format and pixels as a load of the file
    EXPECT_EQ(first.format(), fresh.format());

    // The second ask is served from memory: the same pixels, not a second decode.
    const QImage second = namedImage(QStringLiteral("swatch"));
    EXPECT_EQ(second.cacheKey(), first.cacheKey());

    // A caller that draws on its copy changes only its copy.
    QImage changed = namedImage(QStringLiteral("swatch"));
    changed.fill(Qt::black);
    EXPECT_EQ(namedImage(QStringLiteral("swatch")), fresh);
}

TEST(NamedImageTest, NamesAndBundleFoldersDoNotShareAPicture) {
    test::testApplication();
    PictureBundle light;
    light.add("button", Qt::white);
    light.add("buttonDark", Qt::black);
    PictureBundle other;
    other.add("button", Qt::red);

    QImage lightButton;
    {
        const ScopedBundleResourceFolder guard(light.folder);
        lightButton = namedImage(QStringLiteral("button"));
        const QImage darkButton = namedImage(QStringLiteral("buttonDark"));
        ASSERT_FALSE(lightButton.isNull());
        ASSERT_FALSE(darkButton.isNull());
        EXPECT_EQ(lightButton.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(darkButton.pixelColor(0, 0), QColor(Qt::black));
    }
    {
        // The same name in another bundle folder is that folder's picture.
        const ScopedBundleResourceFolder guard(other.folder);
        EXPECT_EQ(namedImage(QStringLiteral("button")).pixelColor(0, 0), QColor(Qt::red));
        EXPECT_TRUE(namedImage(QStringLiteral("buttonDark")).isNull());
    }
    const ScopedBundleResourceFolder guard(light.folder);
    EXPECT_EQ(namedImage(QStringLiteral("button")).cacheKey(), lightButton.cacheKey());
}

TEST(NamedImageTest, AMissingPictureIsNullAndFoundOnceItAppears) {
    test::testApplication();
    PictureBundle bundle;
    const ScopedBundleResourceFolder guard(bundle.folder);
    EXPECT_TRUE(namedImage(QStringLiteral("late")).isNull());
    EXPECT_TRUE(namedImage(QString()).isNull());
    bundle.add("late", Qt::blue);
    EXPECT_EQ(namedImage(QStringLiteral("late")).pixelColor(0, 0), QColor(Qt::blue));
}

TEST(NamedImageTest, ADrawingIsRenderedAtItsSizeAndAPictureOfTheNameWins) {
    test::testApplication();
    PictureBundle bundle;
    const auto draw = [&bundle](const char* name, const char* svg) {
        std::ofstream(bundle.folder / "images" / (std::string(name) + ".svg")) << svg;
    };
    draw("mark", "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='10' viewBox='0 0 12 10'>"
                 "<rect x='0' y='0' width='6' height='10' fill='#ffffff'/></svg>");
    draw("both", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8' "
                 "fill='#ffffff'/></svg>");
    bundle.add("both", Qt::red);
    draw("broken", "<svg");
    const ScopedBundleResourceFolder guard(bundle.folder);
    const QImage mark = namedImage(QStringLiteral("mark"));
    ASSERT_EQ(mark.size(), QSize(12, 10));
    EXPECT_EQ(mark.pixelColor(2, 5), QColor(Qt::white));
    EXPECT_EQ(mark.pixelColor(9, 5).alpha(), 0);
    EXPECT_EQ(namedImage(QStringLiteral("both")).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(namedImage(QStringLiteral("broken")).isNull());
}

TEST(NamedImageTest, ThreadsAskingTogetherGetOnePicture) {
    test::testApplication();
    PictureBundle bundle;
    bundle.add("shared", Qt::green, QSize(64, 64));
    const ScopedBundleResourceFolder guard(bundle.folder);

    std::vector<QImage> seen(8);
    std::vector<std::thread> threads;
    for (QImage& slot : seen) {
        threads.emplace_back([&slot] { slot = namedImage(QStringLiteral("shared")); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const QImage kept = namedImage(QStringLiteral("shared"));
    for (const QImage& image : seen) {
        EXPECT_EQ(image.cacheKey(), kept.cacheKey());
    }
}

} // namespace
} // namespace quantelo
