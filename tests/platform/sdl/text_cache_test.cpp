#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/label_limits.h"
#include "platform/sdl/sdl_libraries.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

constexpr int kPixelSize = 16;
constexpr SDL_Color kInk{0x30, 0x60, 0x20, 0xff};

// The game's font sits in the media folder beside the test program.
fs::path GameFont() {
    char* base = SDL_GetBasePath();
    fs::path folder = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return folder / "media" / "fonts" / "Andika-Bold.ttf";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() && &line == &lines.front() ? "" : "\n") + line;
    return text;
}

std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
    return lines;
}

// A cache drawing into a small software canvas, with a line renderer that
// notes every line it is handed.
class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        libraries_ = std::make_unique<SdlLibraries>(captured_.log(), SdlLibraries::Wants{});
        ASSERT_TRUE(libraries_->fonts_ok());
        canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(canvas_);
        renderer_.reset(SDL_CreateSoftwareRenderer(canvas_.get()));
        ASSERT_TRUE(renderer_);
        font_.reset(TTF_OpenFont(GameFont().string().c_str(), kPixelSize));
        ASSERT_TRUE(font_) << TTF_GetError();
        cache_ = std::make_unique<TextCache>(
            renderer_.get(), GameFont(), captured_.log(),
            [this](TTF_Font* font, const std::string& line, SDL_Color color) {
                lines_rendered_.push_back(line);
                return TextCache::RenderLineBlended(font, line, color);
            });
    }
    void TearDown() override {
        cache_.reset();
        font_.reset();
        renderer_.reset();
        canvas_.reset();
        libraries_.reset();
    }

    // The height of a rendering of `lines` lines in the font.
    int HeightOf(int lines) const { return (lines - 1) * TTF_FontLineSkip(font_.get()) + TTF_FontHeight(font_.get()); }

    int Warnings() const {
        int warnings = 0;
        for (const std::string& line : captured_.lines()) warnings += line.rfind("warning: ", 0) == 0;
        return warnings;
    }

    CapturedLog captured_;
    std::unique_ptr<SdlLibraries> libraries_;
    SurfacePtr canvas_;
    SdlRendererPtr renderer_;
    FontPtr font_;
    std::unique_ptr<TextCache> cache_;
    std::vector<std::string> lines_rendered_;
};

// Each line is handed to the line renderer alone and once, so setting a
// label takes work in proportion to its text, however many lines it has.
TEST_F(TextCacheTest, SetsEachLineOnItsOwnOnce) {
    std::vector<std::string> lines = Numbered(static_cast<int>(kMaxLabelLines));
    lines[9].clear();  // an empty line takes its place but needs no rendering
    const std::string text = Joined(lines);
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        lines_rendered_.clear();
        const TextCache::Rendering rendering = cache_->Find(text, kPixelSize, kInk, align);
        ASSERT_TRUE(rendering.texture);
        std::vector<std::string> expected = lines;
        std::erase(expected, "");
        EXPECT_EQ(lines_rendered_, expected);
        EXPECT_EQ(rendering.height, HeightOf(static_cast<int>(lines.size())));

        cache_->Find(text, kPixelSize, kInk, align);
        EXPECT_EQ(lines_rendered_.size(), expected.size()) << "drawn again, the rendering is reused";
    }
    EXPECT_EQ(Warnings(), 0);
}

// Text game code sets at run time is held to a label's limits where it is
// drawn, as a scene file's text is when it is read.
TEST_F(TextCacheTest, TextOverALabelsLimitsIsDrawnCutShortWithOneWarning) {
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> drawn;
    };
    const std::vector<std::string> twenty = Numbered(static_cast<int>(kMaxLabelLines));
    const std::vector<Case> cases = {
        {"30 lines", Joined(Numbered(30)), twenty},
        {"2,500 characters on one line", std::string(2500, 'a'), {std::string(kMaxLabelCharacters, 'a')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        lines_rendered_.clear();
        const int warnings_before = Warnings();
        const TextCache::Rendering rendering = cache_->Find(c.text, kPixelSize, kInk, TextAlign::Center);
        ASSERT_TRUE(rendering.texture);
        EXPECT_EQ(lines_rendered_, c.drawn);
        EXPECT_EQ(rendering.height, HeightOf(static_cast<int>(c.drawn.size())));
        EXPECT_EQ(Warnings(), warnings_before + 1);

        cache_->Find(c.text, kPixelSize, kInk, TextAlign::Center);
        EXPECT_EQ(lines_rendered_.size(), c.drawn.size()) << "drawn again, the rendering is reused";
        EXPECT_EQ(Warnings(), warnings_before + 1) << "and nothing more is said";
    }
}

}  // namespace
}  // namespace meadow
