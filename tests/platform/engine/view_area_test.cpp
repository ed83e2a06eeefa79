// The window's shape as scenes see it: which way it is turned, what the
// camera shows, the area anchored objects follow and how much controls grow.

#include "platform/engine/view_area.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/camera.h"

namespace meadow {
namespace {

struct Window {
    int width, height;
    ViewShape shape;
    float visible_width, visible_height;
    float layout_height;
    float grow;
};

TEST(ViewAreaTest, EveryWindowShowsTheTurnedDesignAreaAndLaysOutInItsOwnShape) {
    const Window windows[] = {
        // A 3:4 tablet fills the design area; bands keep the top bar off the edges.
        {768, 1024, ViewShape::Portrait, 7.5f, 10, 9.4f, 1},
        // A 9:16 phone shows its layout as drawn, with meadow above and below.
        {540, 960, ViewShape::Portrait, 7.5f, 13.333f, 10, 1.0807f},
        {800, 1280, ViewShape::Portrait, 7.5f, 12, 10, 1},
        // A 9:21 phone gives the layout what is taller than 9:16.
        {1080, 2520, ViewShape::Portrait, 7.5f, 17.5f, 14.167f, 1.3456f},
        {900, 900, ViewShape::Landscape, 10, 10, 10, 1},
        {1280, 800, ViewShape::Landscape, 12, 7.5f, 7.5f, 1},
        {1600, 900, ViewShape::Landscape, 13.333f, 7.5f, 7.5f, 1.0807f},
        {2560, 1080, ViewShape::Landscape, 17.778f, 7.5f, 7.5f, 1.3636f},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        const Camera camera(w.width, w.height);
        const ViewArea view = ViewAreaOf(camera);
        EXPECT_EQ(view.shape, w.shape);
        EXPECT_NEAR(view.visible_width, w.visible_width, 1e-3);
        EXPECT_NEAR(view.visible_height, w.visible_height, 1e-3);
        EXPECT_NEAR(view.layout_width, view.visible_width, 1e-4);
        EXPECT_NEAR(view.layout_height, w.layout_height, 1e-3);
        EXPECT_NEAR(view.grow, w.grow, 1e-3);
        // The design area of the shape always shows whole.
        EXPECT_GE(view.visible_width + 1e-4f, view.design_width);
        EXPECT_GE(view.visible_height + 1e-4f, view.design_height);
        EXPECT_FLOAT_EQ(std::fmin(view.design_width, view.design_height), 7.5f);
    }
}

TEST(ViewAreaTest, AnAnchoredObjectKeepsItsDistanceToItsEdgeAndACentredOneStays) {
    const ViewArea wide = ViewAreaOf(Camera(1600, 900));
    EXPECT_NEAR(wide.AnchorShift(-1, 1).x, -(13.333f - 10) / 2, 1e-3);
    EXPECT_FLOAT_EQ(wide.AnchorShift(-1, 1).y, 0);
    EXPECT_NEAR(wide.AnchorShift(0.5f, 0).x, (13.333f - 10) / 4, 1e-3);
    EXPECT_EQ(wide.AnchorShift(0, 0), (Vec3{}));
    const ViewArea tall = ViewAreaOf(Camera(1080, 2520));
    EXPECT_NEAR(tall.AnchorShift(0, 1).y, (14.167f - 10) / 2, 1e-3);
    EXPECT_NEAR(tall.AnchorShift(0, -1).y, -(14.167f - 10) / 2, 1e-3);
}

}  // namespace
}  // namespace meadow
