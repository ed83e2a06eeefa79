#include "game/autoplay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "state/config.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

PictureRef Face(std::string name) { return std::make_shared<Picture>(Picture{std::move(name), "", 1.6f, 2.f}); }

// A small board that keeps the rules the autoplay plays by: cards are
// buttons named for the board's command, each with its cover as first
// child; the faces show for a preview that "Btn_Start" cuts short; two
// turned cards stay up when they match and are covered again half a second
// after they do not; a cleared board opens "WinMenu".
class PairsBoard : public Controller {
public:
    std::vector<SceneObject*> cards;
    SceneObject* start = nullptr;
    SceneObject* win = nullptr;
    std::vector<SceneObject*> turned;
    int pairs_found = 0;
    int mismatches = 0;
    int face_up_taps = 0;
    bool started = false;

    void Start() override {
        for (SceneObject* card : cards) card->child(0)->SetActive(false);
    }

    void StartMatch() {
        started = true;
        start->SetActive(false);
        for (SceneObject* card : cards) {
            card->child(0)->SetActive(true);
            card->button->enabled = true;
        }
    }

    void Turn(SceneObject* card) {
        if (!card->child(0)->active_self()) ++face_up_taps;
        card->button->enabled = false;
        card->child(0)->SetActive(false);
        turned.push_back(card);
        if (turned.size() < 2) return;
        SceneObject* a = turned[0];
        SceneObject* b = turned[1];
        turned.clear();
        if (a->image->picture_name() == b->image->picture_name()) {
            if (++pairs_found * 2 == static_cast<int>(cards.size())) win->SetActive(true);
            return;
        }
        ++mismatches;
        StartSequence(CoverAgain(a, b));
    }

private:
    Sequence CoverAgain(SceneObject* a, SceneObject* b) {
        co_await Wait{0.5};
        for (SceneObject* card : {a, b}) {
            card->child(0)->SetActive(true);
            card->button->enabled = true;
        }
    }
};

class AutoplayTest : public ::testing::Test, protected testing::EngineFixture {
protected:
    void SetUp() override {
        scenes.Add("Startup", [](SceneBuilder& b) {
            testing::AddButton(b, "Btn_Play", {0, -2, 0},
                               [&engine = b.engine()] { engine.scenes().RequestLoad("Board"); });
            testing::AddButton(b, "Btn_Other", {0, 2, 0}, [] { ADD_FAILURE() << "only play is pressed at start-up"; });
        });
        scenes.Add("Board", [this](SceneBuilder& b) {
            board = &b.AddController<PairsBoard>(b.AddObject("Board"), "PairsBoard");
            const char* pictures[] = {"lion", "cat", "owl", "owl", "lion", "cat"};
            for (int i = 0; i < 6; ++i) {
                SceneObject& card = testing::AddImage(b, "Card" + std::to_string(i), {-2.f + 2.f * (i % 3), i < 3 ? 2.f : -1.f, 0});
                card.image->width = 1.6f;
                card.image->height = 2.f;
                card.image->picture = Face(pictures[i]);
                card.button = Button{false, Autoplay::kCardCommand, [this, &card] { board->Turn(&card); }};
                testing::AddImage(b, "Cover", {0, 0, 0}, 1.f, &card).image->catches_taps = false;
                board->cards.push_back(&card);
            }
            board->start = &testing::AddButton(b, "Btn_Start", {0, -4, 0}, [this] { board->StartMatch(); });
            board->win = &testing::AddImage(b, "WinMenu", {0, 0, 0}, 0.5f);
            board->win->SetActive(false);
        });
    }

    // Each frame as the game runs it: the autoplay looks, then the frame runs.
    void Play(Autoplay& autoplay, double seconds) {
        const double until = Driver().now() + seconds;
        while (Driver().now() < until) {
            autoplay.BeforeFrame();
            Driver().Step();
            for (const ObjectRef& tapped : engine().last_tapped()) taps.push_back({Driver().now(), tapped->name()});
        }
    }

    struct TapAt {
        double time;
        std::string name;
        bool operator==(const TapAt&) const = default;
    };
    PairsBoard* board = nullptr;
    std::vector<TapAt> taps;
};

TEST_F(AutoplayTest, PerfectClearsTheBoardWithoutAMistakeOnceItHasSeenThePreview) {
    Autoplay autoplay(engine(), AutoplayMode::Perfect, 7, "Startup");
    Driver().Load("Startup");
    Play(autoplay, 12);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(taps.front().name, "Btn_Play");
    // It looks at the faces for a moment, not the whole preview.
    ASSERT_GE(taps.size(), 2u);
    EXPECT_EQ(taps[1].name, "Btn_Start");
    EXPECT_GE(taps[1].time - taps[0].time, Autoplay::kPreviewLook);
    EXPECT_LT(taps[1].time - taps[0].time, Autoplay::kPreviewLook + 2 * Autoplay::kLongestPause);
    EXPECT_EQ(board->pairs_found, 3);
    EXPECT_EQ(board->mismatches, 0);
    EXPECT_EQ(board->face_up_taps, 0);
    EXPECT_EQ(taps.size(), 2u + 6u);  // nothing more once the board is won
}

TEST_F(AutoplayTest, PerfectRemembersTurnedFacesWhenThePreviewIsNotSeen) {
    // Covered from the start: it must learn the faces by turning them.
    Autoplay autoplay(engine(), AutoplayMode::Perfect, 3, "Startup");
    Driver().Load("Board");
    board->StartMatch();
    Play(autoplay, 30);
    EXPECT_EQ(board->pairs_found, 3);
    EXPECT_EQ(board->face_up_taps, 0);
    // Each face is turned unknown at most once; then its pair is known.
    EXPECT_LE(board->mismatches, 2);
}

// The board's turns, pair by pair, as "found" or "missed".
std::vector<std::string> Turns(const std::vector<std::string>& taps_on_cards, const std::vector<std::string>& faces) {
    std::vector<std::string> turns;
    for (std::size_t i = 0; i + 1 < taps_on_cards.size(); i += 2)
        turns.push_back(faces[std::stoi(taps_on_cards[i].substr(4))] == faces[std::stoi(taps_on_cards[i + 1].substr(4))]
                            ? "found"
                            : "missed");
    return turns;
}

TEST_F(AutoplayTest, TurnsPassesTheTurnAfterEachPairSoBothChildrenFindPairsWithOneChildItIsPerfect) {
    const struct {
        int players;
        std::vector<std::string> turns;
    } cases[] = {
        // The last pair cannot be missed: there is nothing else to turn.
        {2, {"missed", "found", "missed", "found", "found"}},
        {1, {"found", "found", "found"}},
    };
    const std::vector<std::string> faces = {"lion", "cat", "owl", "owl", "lion", "cat"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + " player(s)");
        Config::ResetToProcessStart();
        Config::PlayerCount = c.players;
        taps.clear();
        Autoplay autoplay(engine(), AutoplayMode::Turns, 5, "Startup");
        Driver().Load("Startup");
        Play(autoplay, 20);
        ASSERT_NE(board, nullptr);
        std::vector<std::string> on_cards;
        for (const TapAt& tap : taps)
            if (tap.name.starts_with("Card")) on_cards.push_back(tap.name);
        EXPECT_EQ(Turns(on_cards, faces), c.turns);
        EXPECT_EQ(board->pairs_found, 3) << "the board was not won";
        EXPECT_EQ(board->face_up_taps, 0);
    }
    Config::ResetToProcessStart();
}

TEST_F(AutoplayTest, RandomPressesOnlyWhatAChildCouldAndASeedReplaysItExactly) {
    scenes.Add("Menu", [](SceneBuilder& b) {
        testing::AddButton(b, "Enabled1", {-2, 3, 0}, [] {});
        testing::AddButton(b, "Enabled2", {2, 3, 0}, [] {});
        testing::AddButton(b, "Disabled", {-2, 0, 0}, [] {}).button->enabled = false;
        testing::AddButton(b, "Hidden", {2, 0, 0}, [] {}).image->shown = false;
        SceneObject& off = b.AddObject("Off");
        off.SetActive(false);
        testing::AddImage(b, "InOff", {0, -3, 0}, 1.f, &off).button = Button{true, "test", [] {}};
        testing::AddButton(b, "Covered", {2, -3, 0}, [] {});
        testing::AddImage(b, "Sheet", {2, -3, 0}, 2.f);  // drawn on top of it
    });
    auto run = [&](std::uint64_t seed) {
        taps.clear();
        driver.reset();
        Autoplay autoplay(engine(), AutoplayMode::Random, seed, "Startup");
        Driver().Load("Menu");
        Play(autoplay, 30);
        return taps;
    };
    const std::vector<TapAt> first = run(11);
    ASSERT_GE(first.size(), 25u);
    std::map<std::string, int> pressed;
    for (const TapAt& tap : first) ++pressed[tap.name];
    EXPECT_EQ(pressed.size(), 2u);  // only the two enabled, shown, uncovered ones
    EXPECT_GT(pressed["Enabled1"], 0);
    EXPECT_GT(pressed["Enabled2"], 0);
    // A tap that went nowhere (a disabled, hidden or covered button) would
    // show as a gap longer than the longest pause.
    for (std::size_t i = 1; i < first.size(); ++i) {
        const double pause = first[i].time - first[i - 1].time;
        EXPECT_GE(pause, Autoplay::kEagerPause - 1e-9);
        EXPECT_LE(pause, Autoplay::kLongestPause + Driver().frame_time() + 1e-9);
    }
    EXPECT_EQ(run(11), first);
    EXPECT_NE(run(12), first);
}

TEST_F(AutoplayTest, RandomCutsThePreviewShortAndTurnsCards) {
    Autoplay autoplay(engine(), AutoplayMode::Random, 5, "Startup");
    Driver().Load("Board");
    Play(autoplay, 20);
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.front().name, "Btn_Start");  // nothing else can be pressed in the preview
    EXPECT_TRUE(board->started);
    EXPECT_GT(board->mismatches + board->pairs_found, 2);
}

TEST_F(AutoplayTest, RandomGoesOnPressingWhileAFadeChangesTheScreen) {
    scenes.Add("Fading", [](SceneBuilder& b) {
        b.AddObject("Fader");  // the holder of a running fade's cover
        testing::AddButton(b, "Duck", {0, 0, 0}, [] {});
    });
    Autoplay autoplay(engine(), AutoplayMode::Random, 5, "Startup");
    Driver().Load("Fading");
    Play(autoplay, 10);
    EXPECT_GE(taps.size(), 5u);
}

// Home is a way out of play; the others are new at first, then known.
TEST_F(AutoplayTest, RandomTriesNewButtonsFirstAndLeavesSeldom) {
    scenes.Add("Corner", [](SceneBuilder& b) {
        testing::AddButton(b, "Btn_Home", {-2, 4, 0}, [] {});
        for (int i = 0; i < 3; ++i) testing::AddButton(b, "Toy" + std::to_string(i), {-2.f + 2.f * i, 0, 0}, [] {});
    });
    Autoplay autoplay(engine(), AutoplayMode::Random, 9, "Startup");
    Driver().Load("Corner");
    Play(autoplay, 90);
    std::map<std::string, int> pressed;
    std::map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        ++pressed[taps[i].name];
        first.emplace(taps[i].name, i);
    }
    ASSERT_GE(taps.size(), 60u);
    for (const char* toy : {"Toy0", "Toy1", "Toy2"}) {
        EXPECT_LT(first[toy], 6u) << toy;
        EXPECT_GT(pressed[toy], 2 * pressed["Btn_Home"]) << toy;  // four times, give or take
    }
    EXPECT_GT(pressed["Btn_Home"], 0);
}

TEST_F(AutoplayTest, RandomMostlyWaitsWhenOnlyAWayOutIsOnTheScreen) {
    scenes.Add("Empty", [](SceneBuilder& b) { testing::AddButton(b, "Btn_Home", {-2, 4, 0}, [] {}); });
    Autoplay autoplay(engine(), AutoplayMode::Random, 9, "Startup");
    Driver().Load("Empty");
    Play(autoplay, 60);
    // A child's pause gives about 70 chances in a minute; it leaves at a few.
    EXPECT_GT(taps.size(), 3u);
    EXPECT_LT(taps.size(), 30u);
}

}  // namespace
}  // namespace meadow
