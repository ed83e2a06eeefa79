#pragma once
// Whether every shown text can be read as drawn: each of its characters has
// a glyph in the font that draws it (no empty boxes for a language's
// letters), and each of its lines fits the box it sits in, the picture of
// its own object or of the nearest one above it (a button, a panel), or the
// window when there is none. Texts are drawn as written, a line per line
// break, so a translation longer than its English must break its own lines.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/sdl_libraries.h"

namespace meadow {

class SceneObject;

struct TextMisfit {
    std::string object;
    std::string text;
    std::string problem;  // "no glyph for U+65E5", "2.31 units wide in a box of 2.00"
};

class TextFitCheck {
public:
    // Nothing is checked, with `error` set, when the font cannot be opened.
    TextFitCheck(const std::filesystem::path& font_file, std::string& error);

    // Every label in the trees, shown or not (a panel opens later), against
    // a window `window_width` world units wide.
    std::vector<TextMisfit> Check(const std::vector<SceneObject*>& roots, float window_width) const;
    // One text of `size` world units a line, `scale_x` wide, in a box `box_width` wide.
    std::vector<std::string> Problems(const std::string& text, float size, float scale_x, float box_width) const;

private:
    FontPtr font_;
};

}  // namespace meadow
