#include "soak/soak_watch.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "navigation/fader.h"
#include "navigation/parental_gate.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"

namespace meadow::testing {

namespace {

constexpr const char* kBonusScene = "BonusScene";
constexpr const char* kStartupScene = "Startup";
constexpr const char* kFader = "Fader";
constexpr const char* kKeptAudio[] = {"AudioSource", "BgMusic", "ObjectAudio"};
constexpr int kBonusPrice = 100;
constexpr int kLastEggLook = 2;
constexpr int kStickerCycle = 32;

std::string At(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

}  // namespace

const std::vector<SoakWatch::Transient>& SoakWatch::Transients() {
    static const std::vector<Transient> kTransients{
        // A whole fade: about 1 s to cover and 1 s to clear at the calm pace.
        {kFader, 3.0},
        // A pair's popup leaves with its coins, a second after the pair.
        {"ScorePopup", 1.5},
        {"ScorePopupWide", 1.5},
        {"ScorePopupLucky", 1.5},
        {"ScorePopupLuckyWide", 1.5},
        // The coin counter's burst is removed two seconds after it came.
        {"CoinBurst", 2.5},
        // Fireworks stay on the win card until the board moves on, 3 s
        // later, or 4 s to the bonus scene, or through a calm fade.
        {"Firework", 6.0},
        // So do the coins counted up on it.
        {"WinCoin", 6.0},
        // A found pair's tick stays until its board ends; even a monkey's
        // random board is cleared or left within a quarter of an hour.
        {"FoundMark", 900.0},
        // The sticker's sparkle lasts a second.
        {"Sparkle", 1.5},
    };
    return kTransients;
}

SoakWatch::SoakWatch(std::map<std::string, int> scene_objects, std::int32_t coins)
    : scene_objects_(std::move(scene_objects)) {
    kept_.coins = coins;
}

SoakWatch::Progress SoakWatch::Current() {
    return {Config::CoinsCount,     Config::EasylevelCount, Config::NormallevelCount, Config::HardlevelCount,
            Config::TinylevelCount, Config::StickerIndex,   Config::EggPaid};
}

double SoakWatch::now() const { return engine_->clock().now(); }

void SoakWatch::BeginRun(Engine& engine, int unpaid_visits) {
    engine_ = &engine;
    scene_loaded_ = engine.scenes().scene_loaded().Subscribe([this](const std::string& s) { OnSceneLoaded(s); });
    first_frame_ = true;
    startup_loaded_ = false;
    payments_ = 0;
    unpaid_allowed_ = unpaid_visits;
    first_unmatched_payment_ = -1;
    last_press_ = 0;
    unopened_egg_ = false;
    tracked_.clear();
    opener_problem_.reset();
}

void SoakWatch::EndRun() {
    kept_ = Current();
    scene_loaded_.Reset();
    engine_ = nullptr;
}

void SoakWatch::OnSceneLoaded(const std::string& scene) {
    if (scene == kStartupScene) startup_loaded_ = true;
    if (scene != kBonusScene) return;
    ++visits_;
    if (unopened_egg_) {
        // Paid for on an earlier visit that was left before the egg opened.
        unopened_egg_ = false;
    } else if (unpaid_allowed_ > 0) {
        --unpaid_allowed_;
    } else {
        --payments_;  // checked at the end of the frame
    }
}

std::optional<std::string> SoakWatch::AfterFrame() {
    if (opener_problem_) return opener_problem_;
    for (const ObjectRef& tapped : engine_->last_tapped()) {
        ++taps_;
        last_press_ = now();
        if (SceneObject* object = tapped.get()) ++pressed_[object->name()];
    }
    if (now() - last_press_ > kLongestWithoutAPress)
        return "nothing could be pressed for " + At(kLongestWithoutAPress);
    if (auto problem = CheckSharedState()) return problem;
    if (auto problem = CheckProgress()) return problem;
    return CheckObjects();
}

std::optional<std::string> SoakWatch::CheckSharedState() const {
    const int chosen = int{Config::Easy} + int{Config::Normal} + int{Config::Hard} + int{Config::Tiny};
    if (chosen != 1) return "Tiny, Easy, Normal and Hard are " + std::to_string(chosen) + " true, not one";
    const char* mode = Config::Easy     ? "GameScene_Easy"
                       : Config::Normal ? "GameScene_Normal"
                       : Config::Hard   ? "GameScene_Hard"
                                        : "GameScene_Tiny";
    if (Config::GameModeName != mode)
        return "GameModeName is \"" + Config::GameModeName + "\" but the flags choose \"" + mode + "\"";
    if (Config::EggsIndex < -1 || Config::EggsIndex > kLastEggLook)
        return "EggsIndex is " + std::to_string(Config::EggsIndex);
    if (Config::StickerIndex < 0 || Config::StickerIndex > kStickerCycle)
        return "StickerIndex is " + std::to_string(Config::StickerIndex);
    if (Config::SettingsOpen) {
        const SceneObject* panel = engine_->scenes().Find("Settings");
        if (!panel || !panel->image || !panel->image->shown)
            return "SettingsOpen is set on \"" + engine_->scenes().active_scene_name() +
                   "\", where no settings panel is open";
    }
    return std::nullopt;
}

std::optional<std::string> SoakWatch::CheckProgress() {
    const Progress now_progress = Current();
    if (first_frame_) {
        // The start-up scene has just read the store: it must hold what the
        // last run left there.
        first_frame_ = false;
        if (now_progress != kept_)
            return "the game opened with " + std::to_string(now_progress.coins) + " coins and levels " +
                   std::to_string(now_progress.easy) + "/" + std::to_string(now_progress.normal) + "/" +
                   std::to_string(now_progress.hard) + "/" + std::to_string(now_progress.tiny) + ", not the " +
                   std::to_string(kept_.coins) + " coins and levels " + std::to_string(kept_.easy) + "/" +
                   std::to_string(kept_.normal) + "/" + std::to_string(kept_.hard) + "/" +
                   std::to_string(kept_.tiny) + " it had (or not its " + std::to_string(kept_.stickers) +
                   " stickers, egg " + (kept_.egg_paid ? "paid" : "not paid") + ")";
        last_ = now_progress;
        last_sticker_ = now_progress.stickers;
        return std::nullopt;
    }

    const int spent = last_.coins - now_progress.coins;
    if (spent == kBonusPrice) {
        ++payments_;
    } else if (spent > 0) {
        return "coins fell by " + std::to_string(spent) + " (from " + std::to_string(last_.coins) + ")";
    } else if (spent < 0 && spent != -5 && spent != -10) {
        return "coins rose by " + std::to_string(-spent) + " in one frame";
    }
    if (payments_ < 0) return "a bonus visit began that no coins paid for";
    // Off the bonus scene, an egg paid for that no payment under way
    // explains is one a visit left unopened: the next visit is free.
    if (engine_->scenes().active_scene_name() != kBonusScene)
        unopened_egg_ = Config::EggPaid && payments_ == 0;
    if (payments_ == 0) {
        first_unmatched_payment_ = -1;
    } else if (first_unmatched_payment_ < 0) {
        first_unmatched_payment_ = now();
    } else if (now() - first_unmatched_payment_ > kPaidVisitWithin) {
        return std::to_string(payments_) + " bonus visit(s) paid for but none came within " + At(kPaidVisitWithin);
    }

    // A sticker is won one at a time, and the cycle starts over only after
    // its last sticker.
    const std::int32_t sticker = Config::StickerIndex;
    if (sticker == last_sticker_ + 1) {
        ++stickers_;
    } else if (sticker != last_sticker_ && !(sticker == 0 && last_sticker_ == kStickerCycle)) {
        return "StickerIndex went from " + std::to_string(last_sticker_) + " to " + std::to_string(sticker);
    }
    last_sticker_ = sticker;

    const std::int32_t* levels_before[] = {&last_.easy, &last_.normal, &last_.hard, &last_.tiny};
    const std::int32_t levels_now[] = {now_progress.easy, now_progress.normal, now_progress.hard, now_progress.tiny};
    for (std::size_t i = 0; i < std::size(levels_now); ++i) {
        const std::int32_t step = levels_now[i] - *levels_before[i];
        if (step < 0 || step > 1)
            return "a level counter went from " + std::to_string(*levels_before[i]) + " to " +
                   std::to_string(levels_now[i]);
    }
    last_ = now_progress;
    return std::nullopt;
}

std::optional<std::string> SoakWatch::CheckObjects() {
    SceneManager& scenes = engine_->scenes();
    const std::string& scene = scenes.active_scene_name();
    const auto own = scene_objects_.find(scene);
    if (own == scene_objects_.end()) return "the game is on \"" + scene + "\", which has no scene file";

    int objects = 0;
    int faders = 0;
    std::map<std::string, int> kept_audio;
    for (SceneObject* root : scenes.roots()) {
        if (scenes.IsPersistent(*root)) ++kept_audio[root->name()];
        VisitTree(*root, [&](SceneObject& o) {
            ++objects;
            if (o.name() == kFader) ++faders;
            const auto& transients = Transients();
            const auto kind = std::find_if(transients.begin(), transients.end(),
                                           [&](const Transient& t) { return o.name() == t.name; });
            if (kind == transients.end()) return;
            auto known = std::find_if(tracked_.begin(), tracked_.end(),
                                      [&](const Tracked& t) { return t.object.Refers(&o); });
            if (known == tracked_.end()) {
                tracked_.push_back(Tracked{o.ref(), o.name(), now(), kind->longest_seconds});
                ++made_[o.name()];
                known = std::prev(tracked_.end());
            }
            // A clearing cover that a press turns back is a new fade.
            if (const Fader* fade = o.FindController<Fader>()) {
                if (known->clearing && !fade->isFadeIn) known->born = now();
                known->clearing = fade->isFadeIn;
            }
        });
    }
    if (faders > 1) return std::to_string(faders) + " fades cover the screen at once";
    if (objects > own->second + kObjectsOverScene)
        return std::to_string(objects) + " objects on \"" + scene + "\", whose file has " +
               std::to_string(own->second);

    std::erase_if(tracked_, [](const Tracked& t) { return !t.object; });
    for (const Tracked& t : tracked_)
        if (now() - t.born > t.longest)
            return "\"" + t.name + "\" has stayed " + At(now() - t.born) + " (at most " + At(t.longest) + ")";

    if (startup_loaded_) {
        for (const char* name : kKeptAudio)
            if (kept_audio[name] != 1)
                return "the start-up scene's \"" + std::string(name) + "\" is kept " +
                       std::to_string(kept_audio[name]) + " times";
        const std::size_t expected = std::size(kKeptAudio) + (faders > 0 && scenes.IsPersistent(*scenes.Find(kFader)));
        if (scenes.persistent_count() != expected)
            return std::to_string(scenes.persistent_count()) + " objects are kept across scenes, not " +
                   std::to_string(expected);
    }
    return std::nullopt;
}

UrlOpener SoakWatch::StorePageOpener(std::string store_page) {
    return [this, store_page = std::move(store_page)](const std::string& address) {
        // The press that opened the page is the last tap of this frame: the
        // last key of the check's right answer (the check has closed by now),
        // or the store button of the grown-ups' corner, open only behind it.
        const SceneObject* gate_object = engine_ ? engine_->scenes().Find("ParentalGate") : nullptr;
        const ParentalGate* gate = gate_object ? gate_object->FindController<ParentalGate>() : nullptr;
        const SceneObject* corner = engine_ ? engine_->scenes().Find("GrownUpsCorner") : nullptr;
        const auto& tapped = engine_ ? engine_->last_tapped() : std::vector<ObjectRef>{};
        const SceneObject* button = tapped.empty() ? nullptr : tapped.back().get();
        const bool right_answer =
            gate && button &&
            ((KeyDigit(*button) >= 0 && !gate->is_open() &&
              std::to_string(gate->right_answer()).back() == button->name().back()) ||
             (button->name() == "Corner_Store" && corner && corner->active_self()));
        if (address != store_page || !right_answer)
            opener_problem_ = "the web page \"" + address + "\" was opened without the grown-ups' right answer";
        ++store_page_openings_;
        return true;
    };
}

}  // namespace meadow::testing
