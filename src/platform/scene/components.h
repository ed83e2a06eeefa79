#pragma once
// The components a scene object can carry besides its transform.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/types.h"
#include "platform/tween/easing.h"

namespace meadow {

// A picture with its name. The name is what the game speaks for it; the file
// is decoded by the renderer only when the picture is first drawn.
struct Picture {
    std::string name;
    std::string file;
    float width = 1;  // natural size in world units
    float height = 1;
    // The names of pictures a small child could take for this one; a board
    // never shows them together (see LookAlike).
    std::vector<std::string> look_alikes{};
};
using PictureRef = std::shared_ptr<const Picture>;

// Whether two pictures are too alike to share a board, whichever of the two
// names the other.
bool LookAlike(const Picture& a, const Picture& b);

struct Image {
    PictureRef picture;  // may be null: a plain colored rectangle
    bool shown = true;
    Color color = kWhite;
    // Size in world units before the object's scale; zero takes the picture's.
    float width = 0;
    float height = 0;
    // A shown image takes the taps under it, so nothing beneath it is
    // pressed; decorations that must let taps through turn this off.
    bool catches_taps = true;

    float DrawWidth() const { return width > 0 ? width : (picture ? picture->width : 1.f); }
    float DrawHeight() const { return height > 0 ? height : (picture ? picture->height : 1.f); }
    const std::string& picture_name() const;
};

struct Button {
    bool enabled = true;
    std::string command_name;        // for logs and state dumps
    std::function<void()> on_tap;    // bound when the scene is built
    // One of a screen's own tools (home, back, settings): the keyboard focus
    // reaches it after everything the child plays with.
    bool read_last = false;
};

enum class TextAlign { Left, Center, Right };

struct TextLabel {
    std::string text;
    float size = 0.5f;  // line height in world units
    Color color = kBlack;
    TextAlign align = TextAlign::Center;
    std::string font;   // empty: the game's default font
};

// One tween an animation trigger starts.
struct AnimationTrack {
    enum class Property { Position, Scale };
    enum class Mode { To, From };
    std::string target;  // a descendant's name; empty means the animated object
    Property property = Property::Scale;
    Mode mode = Mode::To;
    // A position is a place in the target's parent's space, so a panel
    // whose holder is laid out bigger or elsewhere for a window's shape
    // drops into its place there too.
    Vec3 value;
    // Position values are offsets from the target's place when the trigger
    // fires, so one animation works wherever the object is laid out.
    bool relative = false;
    float duration = 1;
    Ease ease = Ease::OutExpo;
    float delay = 0;
};

// Named triggers, each starting a set of tweens ("OpenSettings").
struct Animator {
    std::map<std::string, std::vector<AnimationTrack>> triggers;
    std::string autoplay;  // fired when the object first enters a scene
};

}  // namespace meadow
