#pragma once
// The rules the game keeps after every frame, however wildly it is played:
// the shared state stays consistent, coins are only ever spent on a bonus
// visit, what the game makes for a moment (fades, score popups, bursts,
// fireworks, sparkles) goes away in time, and the scene never fills up.
// One watch follows a whole soak, across the runs of the game that a quit
// ends and a fresh start begins.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app_services.h"
#include "platform/app/notice.h"
#include "platform/scene/object_ref.h"

namespace meadow {
class Engine;
}

namespace meadow::testing {

class SoakWatch {
public:
    // What the game makes by itself and must remove by itself, by object
    // name, with the longest it may stay. The bounds are the game's own
    // delays with room to spare.
    struct Transient {
        const char* name;
        double longest_seconds;
    };
    static const std::vector<Transient>& Transients();

    // Room for what comes and goes over a scene's own objects: the three
    // audio objects the start-up scene keeps, a fade, the effects above,
    // a found pair's tick on every card of a Hard board and the win card's
    // coins for the most a board can earn (75, one coin for every 5).
    static constexpr int kObjectsOverScene = 3 + 1 + 30 + 16 + 15;
    // However busy the game is, a child always finds a button within this.
    static constexpr double kLongestWithoutAPress = 30;
    // A bonus visit follows its payment within this (a calm fade is ~1 s).
    static constexpr double kPaidVisitWithin = 3;

    // `scene_objects`: each scene's own object count, from its file.
    // `coins`: the balance in the store when the soak begins.
    SoakWatch(std::map<std::string, int> scene_objects, std::int32_t coins);

    // A fresh run of the game on this engine, before its first frame.
    // `unpaid_visits` bonus visits may begin without coins spent (a run
    // started straight in the bonus scene, as a board would have sent it).
    void BeginRun(Engine& engine, int unpaid_visits);
    // Call after every frame: the first rule it finds broken, or nothing.
    std::optional<std::string> AfterFrame();
    // The run asked to quit and has shut down.
    void EndRun();

    // Stands in for the browser: opens nothing, and notes as a broken rule
    // any opening that is not the store page right after the grown-ups'
    // right answer.
    UrlOpener StorePageOpener(std::string store_page);

    int bonus_visits() const { return visits_; }
    int stickers_won() const { return stickers_; }
    // How often a grown-up's right answer would have opened the store page.
    int store_page_openings() const { return store_page_openings_; }
    int taps() const { return taps_; }
    // The names of every object a tap has pressed, with how often.
    const std::map<std::string, int>& pressed() const { return pressed_; }
    // The transients the game made, by name, with how often.
    const std::map<std::string, int>& made() const { return made_; }

private:
    struct Tracked {
        ObjectRef object;
        std::string name;
        double born;
        double longest;
        bool clearing = false;  // a fade's cover, once its scene is there
    };
    struct Progress {
        std::int32_t coins = 0;
        std::int32_t easy = 1, normal = 1, hard = 1, tiny = 1;
        std::int32_t stickers = 0;
        bool egg_paid = false;
        bool operator==(const Progress&) const = default;
    };
    static Progress Current();

    std::optional<std::string> CheckSharedState() const;
    std::optional<std::string> CheckProgress();
    std::optional<std::string> CheckObjects();
    void OnSceneLoaded(const std::string& scene);
    double now() const;

    const std::map<std::string, int> scene_objects_;
    Engine* engine_ = nullptr;
    Subscription scene_loaded_;
    bool first_frame_ = true;
    // What the next run must find in the store.
    Progress kept_;
    Progress last_;
    int payments_ = 0;
    int visits_ = 0;
    int unpaid_allowed_ = 0;
    double first_unmatched_payment_ = -1;
    double last_press_ = 0;
    std::int32_t last_sticker_ = 0;
    bool unopened_egg_ = false;
    int stickers_ = 0;
    int store_page_openings_ = 0;
    bool startup_loaded_ = false;
    std::vector<Tracked> tracked_;
    int taps_ = 0;
    std::map<std::string, int> pressed_;
    std::map<std::string, int> made_;
    std::optional<std::string> opener_problem_;
};

}  // namespace meadow::testing
