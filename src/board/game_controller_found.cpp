// A found pair looks found: a tick pops onto both cards as the second face
// shows and stays until the board is won; the lucky badge sits over the
// pair, never over a card still in play; the pair's name is heard clearly
// over the jingles that come with it; and an animal or bird then makes its
// call.

#include "board/game_controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/app/text_case.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

// The tick is this share of its card's width, tucked into the top right
// corner, so it reads on a phone without hiding the picture.
constexpr float kTickShareOfCard = 0.34f;
// The badge grows to this scale where it has room.
constexpr float kLuckyScale = 1.5f;
// How loud the interface sounds stay while a name is spoken.
constexpr float kDuckedShare = 0.35f;
// The picture sets whose pictures may have a call: the animals and the birds.
constexpr int kAnimalCategory = 2;
constexpr int kBirdCategory = 3;

struct Box {
    float x, y, half_width, half_height;
};

Box BoxOf(const SceneObject& card) {
    const Vec3 at = card.world_position();
    // The height is never squeezed by a turn, so it gives the card's size.
    const float scale = std::abs(card.local_scale().y);
    const float width = card.image ? card.image->DrawWidth() : 1.f;
    const float height = card.image ? card.image->DrawHeight() : 1.f;
    return {at.x, at.y, width * scale / 2, height * scale / 2};
}

// Restores the interface source's volume once the last name now speaking
// has ended, or when the board ends first.
class NameSpeaking {
public:
    NameSpeaking(int& count, float& resting, ObjectRef source) : count_(count), resting_(resting), source_(source) {
        AudioSource* ui = Source();
        if (count_++ == 0 && ui) resting_ = ui->volume();
        if (ui) ui->set_volume(resting_ * kDuckedShare);
    }
    ~NameSpeaking() {
        if (--count_ == 0)
            if (AudioSource* ui = Source()) ui->set_volume(resting_);
    }
    NameSpeaking(const NameSpeaking&) = delete;
    NameSpeaking& operator=(const NameSpeaking&) = delete;

private:
    AudioSource* Source() const { return source_ ? source_->audio() : nullptr; }

    int& count_;
    float& resting_;
    ObjectRef source_;
};

}  // namespace

Sequence GameController::MarkAsFound(ObjectRef first, ObjectRef second) {
    if (!FoundMark) co_return;
    // Not before the second picture shows: the child sees the pair, then
    // that it is done.
    co_await Wait{kFaceShowsAfter};
    for (const ObjectRef& card : {first, second}) {
        if (!card || !card->image) continue;
        SceneObject& tick = engine().scenes().Instantiate(*FoundMark, card->world_position(), 0, card.get());
        // In the card's own units, so the tick keeps its corner through the
        // rest of the turn and a change of the window.
        const float width = card->image->DrawWidth(), height = card->image->DrawHeight();
        const float size = kTickShareOfCard * width;
        const float scale = size / (tick.image ? tick.image->DrawWidth() : 1.f);
        tick.set_local_scale({scale, scale, scale});
        tick.set_local_position({width / 2 - 0.6f * size, height / 2 - 0.6f * size, 0});
        engine().tweens().ScaleFrom(tick, {0, 0, 0}, {.duration = 0.5, .ease = Ease::Spring});
    }
}

float GameController::PlaceLuckyBadge(const SceneObject& first, const SceneObject& second) {
    const float half_width = (LuckyPopup->image ? LuckyPopup->image->DrawWidth() : 1.f) / 2;
    const float half_height = (LuckyPopup->image ? LuckyPopup->image->DrawHeight() : 1.f) / 2;
    const float view_half_width = engine().camera().visible_width() / 2;
    const float view_half_height = engine().camera().visible_height() / 2;

    // The largest scale, up to kLuckyScale, at which the badge centred at
    // (x, y) stays on the screen and off every card still in play.
    auto room_at = [&](float x, float y) {
        float scale = std::min({kLuckyScale, (view_half_width - std::abs(x)) / half_width,
                                (view_half_height - std::abs(y)) / half_height});
        for (const SceneObject* card : btnlist) {
            if (card == &first || card == &second) continue;
            const Box box = BoxOf(*card);
            const float clear_across = (std::abs(x - box.x) - box.half_width) / half_width;
            const float clear_down = (std::abs(y - box.y) - box.half_height) / half_height;
            scale = std::min(scale, std::max(clear_across, clear_down));
        }
        return scale;
    };

    const Vec3 a = first.world_position(), b = second.world_position();
    Vec3 best = b;
    float best_scale = -1;
    for (const Vec3& at : {Vec3{(a.x + b.x) / 2, (a.y + b.y) / 2, 0}, a, b}) {
        if (const float scale = room_at(at.x, at.y); scale > best_scale) {
            best = at;
            best_scale = scale;
        }
    }
    LuckyPopup->set_world_position({best.x, best.y, LuckyPopup->world_position().z});
    // A hair smaller than the room, so the badge's edge never meets a card.
    return std::max(0.f, best_scale * 0.98f);
}

Sequence GameController::DuckUnderName() {
    if (!ObjectAudioSource) co_return;
    const NameSpeaking speaking(names_speaking_, resting_ui_volume_, AudioObject ? AudioObject->ref() : ObjectRef{});
    co_await WaitUntil{[this] { return !ObjectAudioSource->IsPlaying(); }};
}

ClipRef GameController::CallOf(const std::string& picture) const {
    if (index != kAnimalCategory && index != kBirdCategory) return nullptr;
    if (!CallSounds) return nullptr;
    for (const ClipRef& clip : *CallSounds)
        if (clip && Lowered(clip->name) == picture) return clip;
    return nullptr;
}

Sequence GameController::CallAfterName(std::string picture) {
    const ClipRef call = CallOf(picture);
    if (!call || !ObjectAudioSource) co_return;
    // After the name, never over it: the child hears the word, then the
    // animal. Left early, the board takes this wait with it and no call
    // comes.
    co_await WaitUntil{[this] { return !ObjectAudioSource->IsPlaying(); }};
    ObjectAudioSource->set_clip(call);
    ObjectAudioSource->Play();
}

}  // namespace meadow
