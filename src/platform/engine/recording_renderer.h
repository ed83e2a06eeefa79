#pragma once
// A renderer that draws nothing and remembers what it was asked to draw in
// the last frame, for tests and headless runs without screenshots.

#include <string>
#include <vector>

#include "platform/engine/renderer.h"

namespace meadow {

class RecordingRenderer : public Renderer {
public:
    struct DrawnImage {
        std::string picture;
        Transform2D world;
        Color color;
    };
    struct FocusRing {
        Transform2D world;
        float width;
        float height;
    };
    struct Fill {
        Color color;  // as asked for
        Color tint;   // the tint in force
        // What the screen shows: color times tint, opacity limited to 0..1.
        Color visible() const;
    };

    void BeginFrame(const Camera&) override;
    void DrawImage(const Image& image, const Transform2D& world) override;
    void DrawText(const TextLabel& text, const Transform2D& world) override;
    void FillScreen(Color color) override;
    void DrawFocusRing(const Transform2D& world, float width, float height) override;
    void EndFrame() override { ++frames_; }

    const std::vector<DrawnImage>& images() const { return images_; }
    const std::vector<std::string>& texts() const { return texts_; }
    const std::vector<Fill>& fills() const { return fills_; }
    // The focus rings drawn in the last frame.
    const std::vector<FocusRing>& focus_rings() const { return focus_rings_; }
    int frames() const { return frames_; }

private:
    std::vector<DrawnImage> images_;
    std::vector<std::string> texts_;
    std::vector<Fill> fills_;
    std::vector<FocusRing> focus_rings_;
    int frames_ = 0;
};

}  // namespace meadow
