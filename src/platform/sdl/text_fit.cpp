/*
 * Checks labels against the font before they are drawn, reporting characters it has no glyph for
 * and lines wider than their box. Check walks the object trees and turns each label's world scale
 * into a text size and a sideways stretch; Problems then measures the text line by line. All
 * measuring uses one font, opened in the constructor and scaled by arithmetic afterwards. If that
 * font did not open, no problems are reported, so an empty result then says nothing about the
 * text.
 */
#include "platform/sdl/text_fit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/app/log_text.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/media_stream.h"

namespace meadow {
namespace {

// Measured at a size where a pixel is a small part of a letter.
constexpr int kMeasureSize = 96;

// The code points of UTF-8 text; a broken sequence counts as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        // A stray continuation byte, or a sequence cut off by the end of the text, advances by one
        // byte only, so reading resumes at the very next byte.
        if (length == 0 || i + length > text.size()) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte: for C3 A9 it is 0x1F, leaving 3, and
        // adding the six low bits of A9 gives U+00E9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

std::string Hex(char32_t point) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(point));
    return buffer;
}

std::string Units(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// The width a label's text may take: its own picture's, else the nearest
// picture above it, at their world scale.
float BoxWidth(const SceneObject& label, float window_width) {
    // The search starts at the label itself, and the scale used is that of the object holding the
    // picture, not the label's. fabs keeps a mirrored picture's width positive.
    for (const SceneObject* o = &label; o; o = o->parent())
        if (o->image) return o->image->DrawWidth() * std::fabs(o->world_transform().scale.x);
    return window_width;
}

}  // namespace

TextFitCheck::TextFitCheck(const std::filesystem::path& font_file, std::string& error)
    : font_(OpenFontFile(font_file, kMeasureSize, error)) {}

std::vector<std::string> TextFitCheck::Problems(const std::string& text, float size, float scale_x,
                                                float box_width) const {
    std::vector<std::string> problems;
    if (!font_) return problems;
    // A line break is never drawn, so it needs no glyph. A missing character is reported each time
    // it occurs.
    for (char32_t point : CodePoints(text))
        if (point != '\n' && !TTF_GlyphIsProvided32(font_.get(), static_cast<Uint32>(point)))
            problems.push_back("no glyph for " + Hex(point));
    std::size_t from = 0;
    // With `<=`, a text ending in a line break gets one last empty line, which is skipped below;
    // `from` then passes the size and ends the loop.
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string line = text.substr(from, end - from);
        int width = 0, height = 0;
        if (!line.empty() && TTF_SizeUTF8(font_.get(), line.c_str(), &width, &height) == 0) {
            // As the renderer draws it: the line's height is the label's size.
            const float world = static_cast<float>(width) / kMeasureSize * size * scale_x;
            if (world > box_width)
                problems.push_back(Quoted(line) + " is " + Units(world) + " units wide in a box of " + Units(box_width));
        }
        from = end + 1;
    }
    return problems;
}

std::vector<TextMisfit> TextFitCheck::Check(const std::vector<SceneObject*>& roots, float window_width) const {
    std::vector<TextMisfit> misfits;
    for (SceneObject* root : roots)
        VisitTree(*root, [&](SceneObject& o) {
            if (!o.text || o.text->text.empty()) return;
            const Transform2D world = o.world_transform();
            // Height goes into the size and the rest into the stretch: size 10 at world scale (3,
            // 2) gives 20 and 1.5. The floor of 1e-6 avoids dividing by zero when a label is
            // scaled flat.
            for (std::string& problem : Problems(o.text->text, o.text->size * std::fabs(world.scale.y),
                                                 std::fabs(world.scale.x) / std::max(std::fabs(world.scale.y), 1e-6f),
                                                 BoxWidth(o, window_width)))
                misfits.push_back({o.name(), o.text->text, std::move(problem)});
        });
    return misfits;
}

}  // namespace meadow
