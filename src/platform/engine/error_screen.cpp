#include "platform/engine/error_screen.h"

#include <vector>

#include "platform/app/app_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/texts.h"
#include "platform/scene/scene_builder.h"

namespace meadow {

namespace {

// Soft daylight colors: nothing on this page should look alarming.
constexpr Color kPage{0.86f, 0.93f, 0.96f, 1};
constexpr Color kCardEdge{0.74f, 0.85f, 0.90f, 1};
constexpr Color kCard{0.99f, 0.99f, 0.97f, 1};
constexpr Color kSun{1.0f, 0.83f, 0.35f, 1};
constexpr Color kGreeting{0.20f, 0.29f, 0.38f, 1};
constexpr Color kSmallPrint{0.42f, 0.47f, 0.52f, 1};
constexpr Color kHomeButton{0.36f, 0.68f, 0.38f, 1};
constexpr Color kHomeShadow{0.25f, 0.52f, 0.28f, 1};
constexpr Color kQuitButton{0.40f, 0.56f, 0.78f, 1};
constexpr Color kQuitShadow{0.29f, 0.42f, 0.62f, 1};
constexpr Color kButtonText{1, 1, 1, 1};

// Laid out in the portrait design area (7.5 by 10 world units) and, for a
// landscape window, in the landscape one (10 by 7.5), where the card is
// wider than tall; the page itself reaches far past any window's edges. A
// label's place is the middle of its block of lines.
constexpr float kPageSize = 200;
constexpr float kCardWidth = 6.6f;
constexpr float kCardHeight = 8.4f;
constexpr float kCardEdgeWidth = 0.08f;
constexpr float kCardY = 0.2f;
constexpr float kSunY = 3.5f;
constexpr float kSunSize = 0.62f;
constexpr float kTitleY = 2.4f;
constexpr float kTitleSize = 0.75f;
constexpr float kLineY = 1.15f;
constexpr float kLineSize = 0.42f;
constexpr std::size_t kLineWidth = 24;
constexpr float kSmallPrintY = -0.5f;
constexpr float kSmallPrintSize = 0.2f;
constexpr std::size_t kSmallPrintWidth = 56;
constexpr std::size_t kSmallPrintLines = 6;
// Big enough for a small finger, and well above the bottom edge where a
// resting wrist presses.
constexpr float kButtonY = -2.8f;
constexpr float kButtonWidth = 5.0f;
constexpr float kButtonHeight = 1.4f;
constexpr float kShadowDrop = 0.1f;
constexpr float kButtonTextSize = 0.46f;

constexpr float kWideCardWidth = 9.0f;
constexpr float kWideCardHeight = 6.7f;
constexpr float kWideCardY = 0;
constexpr float kWideSunY = 2.8f;
constexpr float kWideTitleY = 2.05f;
constexpr float kWideLineY = 0.8f;
constexpr float kWideSmallPrintY = -0.6f;
constexpr float kWideButtonY = -2.45f;

SceneObject& AddRectangle(SceneBuilder& b, std::string name, Vec3 at, float width, float height, Color color,
                          SceneObject* parent = nullptr) {
    SceneObject& o = b.AddObject(std::move(name), parent);
    o.set_local_position(at);
    o.image = Image{};
    o.image->width = width;
    o.image->height = height;
    o.image->color = color;
    o.image->catches_taps = false;
    return o;
}

// Where the object goes on a landscape window, and the size of its
// rectangle there (zero keeps the portrait one).
void InLandscape(SceneObject& o, Vec3 at, float width = 0, float height = 0) {
    Layout layout;
    layout.portrait.position = o.local_position();
    layout.portrait.scale = o.local_scale();
    if (o.image) {
        layout.portrait.width = o.image->width;
        layout.portrait.height = o.image->height;
    }
    ShapePlacement wide = layout.portrait;
    wide.position = at;
    if (width > 0) wide.width = width;
    if (height > 0) wide.height = height;
    layout.landscape = wide;
    layout.sets_position = true;
    layout.sets_image = o.image.has_value();
    o.layout = layout;
}

SceneObject& AddText(SceneBuilder& b, std::string name, Vec3 at, std::string text, float size, Color color,
                     SceneObject* parent = nullptr) {
    SceneObject& o = b.AddObject(std::move(name), parent);
    o.set_local_position(at);
    o.text = TextLabel{std::move(text), size, color, TextAlign::Center, ""};
    return o;
}

// One character as the font sees it: a whole UTF-8 sequence, or a stand-in
// for a byte that does not begin one.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
        if (!whole) {
            out.emplace_back("?");
            ++i;
            continue;
        }
        if (length == 1 && (lead < 0x20 || lead == 0x7f))
            out.emplace_back(" ");  // a line break or a control byte of a damaged file
        else
            out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

std::string WrapForScreen(std::string_view text, std::size_t width, std::size_t max_lines) {
    if (width == 0 || max_lines == 0) return {};
    // Words of characters; a word longer than a line is cut into pieces.
    std::vector<std::vector<std::string>> words(1);
    for (std::string& c : Characters(text)) {
        if (c == " ") {
            if (!words.back().empty()) words.emplace_back();
            continue;
        }
        if (words.back().size() == width) words.emplace_back();
        words.back().push_back(std::move(c));
    }
    if (words.back().empty()) words.pop_back();

    std::vector<std::vector<std::string>> lines;
    for (auto& word : words) {
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
            lines.back().emplace_back(" ");
            lines.back().insert(lines.back().end(), word.begin(), word.end());
        } else {
            lines.push_back(std::move(word));
        }
    }
    if (lines.size() > max_lines) {
        lines.resize(max_lines);
        std::vector<std::string>& last = lines.back();
        while (!last.empty() && last.size() + 3 > width) last.pop_back();
        last.insert(last.end(), {".", ".", "."});
    }

    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += '\n';
        for (const std::string& c : line) out += c;
    }
    return out;
}

namespace {

void BuildPage(SceneBuilder& b, std::string_view title, std::string_view line, std::string_view small_print,
               bool quits) {
    Engine& engine = b.engine();
    // Wrapped after translation, so each language breaks its own words.
    const Texts& texts = Texts::Of(engine);
    const std::string shown_title = texts.Tr(title), shown_line = texts.Tr(line);
    AddRectangle(b, "ErrorPage", {}, kPageSize, kPageSize, kPage);
    InLandscape(AddRectangle(b, "ErrorCardEdge", {0, kCardY, 0}, kCardWidth + 2 * kCardEdgeWidth,
                             kCardHeight + 2 * kCardEdgeWidth, kCardEdge),
                {0, kWideCardY, 0}, kWideCardWidth + 2 * kCardEdgeWidth, kWideCardHeight + 2 * kCardEdgeWidth);
    SceneObject& card = AddRectangle(b, "ErrorCard", {0, kCardY, 0}, kCardWidth, kCardHeight, kCard);
    InLandscape(card, {0, kWideCardY, 0}, kWideCardWidth, kWideCardHeight);

    // A little sun, two squares turned against each other: something kind
    // to look at for a child who cannot read yet.
    const Vec3 sun_at{0, kSunY - kCardY, 0}, wide_sun_at{0, kWideSunY - kWideCardY, 0};
    InLandscape(AddRectangle(b, "ErrorSun", sun_at, kSunSize, kSunSize, kSun, &card), wide_sun_at);
    SceneObject& turned = AddRectangle(b, "ErrorSunTurned", sun_at, kSunSize, kSunSize, kSun, &card);
    turned.set_local_rotation(45);
    InLandscape(turned, wide_sun_at);

    InLandscape(AddText(b, "ErrorTitle", {0, kTitleY - kCardY, 0}, shown_title, kTitleSize, kGreeting, &card),
                {0, kWideTitleY - kWideCardY, 0});
    InLandscape(AddText(b, "ErrorLine", {0, kLineY - kCardY, 0}, WrapForScreen(shown_line, kLineWidth, 3), kLineSize,
                        kGreeting, &card),
                {0, kWideLineY - kWideCardY, 0});
    InLandscape(AddText(b, "ErrorDetail", {0, kSmallPrintY - kCardY, 0},
                        WrapForScreen(small_print, kSmallPrintWidth, kSmallPrintLines), kSmallPrintSize,
                        kSmallPrint, &card),
                {0, kWideSmallPrintY - kWideCardY, 0});

    InLandscape(AddRectangle(b, "ErrorButtonShadow", {0, kButtonY - kShadowDrop, 0}, kButtonWidth, kButtonHeight,
                             quits ? kQuitShadow : kHomeShadow),
                {0, kWideButtonY - kShadowDrop, 0});
    SceneObject& button = AddRectangle(b, quits ? kErrorScreenQuitButton : kErrorScreenBackButton, {0, kButtonY, 0},
                                       kButtonWidth, kButtonHeight, quits ? kQuitButton : kHomeButton);
    InLandscape(button, {0, kWideButtonY, 0});
    button.image->catches_taps = true;
    if (quits)
        button.button = Button{true, "ErrorScreen.Quit", [&engine] { engine.app().RequestQuit(); }};
    else
        button.button = Button{true, "ErrorScreen.BackToStart", [&engine] { engine.scenes().RequestHomeAfresh(); }};
    AddText(b, "Label", {}, quits ? texts.Tr("Close the game") : texts.Tr("Back to the start"), kButtonTextSize, kButtonText, &button);
}

}  // namespace

void BuildErrorScreen(SceneBuilder& b, const FailedLoad& failure) {
    // From the start-up scene there is no way back, only out.
    BuildPage(b, kErrorScreenTitle, kErrorScreenLine, failure.error, failure.home_scene);
}

void BuildClosingScreen(SceneBuilder& b, std::string_view title, std::string_view line, std::string_view small_print) {
    BuildPage(b, title, line, small_print, true);
}

}  // namespace meadow
