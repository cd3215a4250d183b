#include "market/depth/DepthBaseRenderer.h"

#include "../MarketTestApplication.h"
#include "market/depth/DepthView.h"
#include "market/superdom/SuperDomIndicatorRenderer.h"
#include "market/superdom/SuperDomTableRenderer.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A view whose pointer events go to the renderers a test gives it.
class DepthRendererHostView : public DepthView {};

// Records which operation each event reached.
class RecordingDepthRenderer : public DepthBaseRenderer {
public:
    using DepthBaseRenderer::DepthBaseRenderer;
    std::vector<std::string> calls;
    bool claimDown = false;
    bool processMouseDown(ChartMouseEvent& /*event*/) override {
        calls.push_back("down");
        return claimDown;
    }
    bool processMouseUp(ChartMouseEvent& /*event*/) override {
        calls.push_back("up");
        return false;
    }
    bool processDoubleClick(ChartMouseEvent& /*event*/) override {
        calls.push_back("double");
        return false;
    }
};

// Hands in one rectangle in each of its three cursor lists.
class CursorListsRenderer : public DepthBaseRenderer {
public:
    CursorListsRenderer(DepthView* view, bool announces) : DepthBaseRenderer(view) {
        setAddsCursorRects(announces);
    }
    std::optional<DepthCursorRects> cursorRects() const override {
        return DepthCursorRects{{QRectF(0, 0, 20, 20), Qt::SizeHorCursor}};
    }
    std::optional<DepthCursorRects> cursorRectsBid() const override {
        return DepthCursorRects{{QRectF(10, 0, 20, 20), Qt::PointingHandCursor}};
    }
    std::optional<DepthCursorRects> cursorRectsAsk() const override {
        return DepthCursorRects{{QRectF(10, 0, 40, 20), Qt::CrossCursor}};
    }
};

bool sendPress(QWidget& view, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    event.accept();
    QApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

TEST(DepthBaseRendererTest, ARendererOverridingNothingClaimsNothing) {
    test::marketApplication();
    DepthRendererHostView view;
    view.resize(200, 100);
    DepthBaseRenderer plain(&view);
    ChartMouseEvent event;
    EXPECT_FALSE(plain.processMouseDown(event));
    EXPECT_FALSE(plain.processRightMouseDown(event));
    EXPECT_FALSE(plain.processScrollWheel(event));
    EXPECT_FALSE(plain.processMouseUp(event));
    EXPECT_FALSE(plain.processMouseMove(event));
    EXPECT_FALSE(plain.processMouseDragged(event));
    EXPECT_FALSE(plain.processDoubleClick(event));
    EXPECT_FALSE(plain.cursorRects().has_value());
    EXPECT_FALSE(plain.cursorRectsBid().has_value());
    EXPECT_FALSE(plain.cursorRectsAsk().has_value());
    EXPECT_EQ(plain.rectangle, QRectF());

    view.setInteractiveRenderers({&plain});
    EXPECT_FALSE(view.cursorAt(QPointF(10, 10)).has_value());
    // Nobody took the press: it goes on to the parent.
    EXPECT_FALSE(sendPress(view));

    RecordingDepthRenderer taking(&view);
    taking.claimDown = true;
    RecordingDepthRenderer after(&view);
    // Gaps in the given list are left out: the walks do not test for them.
    view.setInteractiveRenderers({nullptr, &plain, nullptr, &taking, &after});
    EXPECT_EQ(view.interactiveRenderers().size(), 3u);
    EXPECT_TRUE(sendPress(view));
    EXPECT_TRUE(after.calls.empty()) << "the walk stops at the first renderer that handles the event";
}

TEST(DepthBaseRendererTest, TheCursorIsTheFirstRectangleOfTheRenderersThatAddThem) {
    test::marketApplication();
    DepthRendererHostView view;
    view.resize(200, 100);
    CursorListsRenderer silent(&view, false);
    CursorListsRenderer lists(&view, true);
    struct Case {
        QPointF point;
        std::optional<Qt::CursorShape> shape;
    };
    const Case cases[] = {
        {QPointF(5, 5), Qt::SizeHorCursor},       // the plain list comes first
        {QPointF(25, 5), Qt::PointingHandCursor}, // then the bid half's
        {QPointF(40, 5), Qt::CrossCursor},        // then the ask half's
        {QPointF(60, 5), std::nullopt},
    };
    view.setInteractiveRenderers({&silent, &lists});
    for (const Case& c : cases) {
        EXPECT_EQ(view.cursorAt(c.point), c.shape) << c.point.x();
    }
    // A renderer that does not say it adds rectangles is never asked.
    view.setInteractiveRenderers({&silent});
    EXPECT_EQ(view.cursorAt(QPointF(5, 5)), std::nullopt);
}

// A move over a view with no renderer adding rectangles asks none; the
// view must still learn of each renderer that comes or goes, so that the
// pointer takes a renderer's cursor and gives it back when the renderer
// stops adding rectangles or goes.
TEST(DepthBaseRendererTest, MovesSetTheCursorOfTheRenderersThatAddRectanglesWhileTheyDo) {
    test::marketApplication();
    DepthRendererHostView view;
    view.resize(200, 100);
    const auto move = [&view](QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
        return view.cursor().shape();
    };
    CursorListsRenderer silent(&view, false);
    view.setInteractiveRenderers({&silent});
    EXPECT_EQ(view.cursorRectRenderers, 0);
    EXPECT_EQ(move(QPointF(5, 5)), Qt::ArrowCursor);
    {
        CursorListsRenderer lists(&view, true);
        view.setInteractiveRenderers({&silent, &lists});
        EXPECT_EQ(view.cursorRectRenderers, 1);
        EXPECT_EQ(move(QPointF(5, 5)), Qt::SizeHorCursor);
        view.setInteractiveRenderers({&silent});
    }
    EXPECT_EQ(view.cursorRectRenderers, 0) << "a renderer that goes is no longer counted";
    EXPECT_EQ(move(QPointF(5, 5)), Qt::ArrowCursor) << "the view's own cursor is back";
    CursorListsRenderer later(&view, true);
    view.setInteractiveRenderers({&later});
    EXPECT_EQ(move(QPointF(25, 5)), Qt::PointingHandCursor);
}

TEST(DepthBaseRendererTest, ADoubleClickReachesOnlyTheDoubleClickOperation) {
    test::marketApplication();
    DepthRendererHostView view;
    view.resize(200, 100);
    RecordingDepthRenderer recorder(&view);
    view.setInteractiveRenderers({&recorder});
    sendPress(view);
    sendPress(view, QEvent::MouseButtonRelease);
    sendPress(view, QEvent::MouseButtonDblClick);
    sendPress(view, QEvent::MouseButtonRelease);
    sendPress(view);
    sendPress(view, QEvent::MouseButtonRelease);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"down", "up", "down", "double", "down", "up"}));
}

TEST(DepthBaseRendererTest, RenderersOfAGoneViewDoNothing) {
    test::marketApplication();
    auto view = std::make_unique<DepthRendererHostView>();
    SuperDomTableRenderer table(view.get());
    SuperDomIndicatorRenderer strip(view.get());
    table.rectangle = strip.rectangle = QRectF(0, 0, 50, 50);
    view.reset();
    EXPECT_EQ(table.depthView(), nullptr);
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        table.draw(painter);
        strip.draw(painter);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
        }
    }
    ChartMouseEvent event;
    event.location = QPointF(10, 10);
    EXPECT_FALSE(table.processScrollWheel(event));
}

TEST(DepthBaseRendererTest, GridTypeFromRawValue) {
    EXPECT_EQ(gridTypeFromRaw(0), GridType::none);
    EXPECT_EQ(gridTypeFromRaw(3), GridType::horizontal);
    EXPECT_FALSE(gridTypeFromRaw(4).has_value());
    EXPECT_FALSE(gridTypeFromRaw(-1).has_value());
}

} // namespace
} // namespace quantelo
