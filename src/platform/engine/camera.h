#pragma once
// The main camera: fits the design area into the window without distortion
// and converts between world units and screen pixels. World origin is the
// centre of the screen, y pointing up.

#include "platform/scene/types.h"

namespace meadow {

class Camera {
public:
    // A 7.5 by 10 world-unit design area, turned to the window: 7.5 wide and
    // 10 tall in a portrait window, 10 wide and 7.5 tall in a landscape one.
    static constexpr float kDesignShortSide = 7.5f;
    static constexpr float kDesignLongSide = 10.f;

    Camera(int pixel_width = 540, int pixel_height = 960);

    void SetViewport(int pixel_width, int pixel_height);
    int pixel_width() const { return pixel_width_; }
    int pixel_height() const { return pixel_height_; }
    // Width over height of the view, as the board reads it.
    float aspect() const;
    // The whole turned design area stays visible; a window of another shape
    // shows more of the world on one side.
    float pixels_per_unit() const;
    float visible_width() const { return pixel_width_ / pixels_per_unit(); }
    float visible_height() const { return pixel_height_ / pixels_per_unit(); }

    ScreenPoint WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(ScreenPoint screen) const;

private:
    int pixel_width_;
    int pixel_height_;
};

}  // namespace meadow
