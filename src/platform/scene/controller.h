#pragma once
// Base of every scene controller: the game's logic attached to a scene
// object. A controller lives exactly as long as its object; its sequences
// and subscriptions end with it.

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/app/text_table.h"
#include "platform/sequence/sequence.h"

namespace meadow {

class Engine;
class Renderer;
class SceneObject;

class Controller {
public:
    virtual ~Controller();

    // The creation step: runs once the whole scene is built, before the
    // scene-loaded notice. Designer fields are filled by then.
    virtual void OnCreate() {}
    // The start step: runs after the scene-loaded notice.
    virtual void Start() {}
    // Runs when the object leaves the game, before its memory is freed:
    // drop subscriptions and stop anything that would call back.
    virtual void OnDestroy() {}
    // Once per frame while the object is active, after the frame's input,
    // timed waits and tweens and before the frame is drawn: what changes
    // from frame to frame by itself changes here (the fade's cover).
    virtual void OnUpdate() {}
    // A drawing pass over the drawn scene, once per frame while the object
    // is active (the fade's cover). It only draws: a frame drawn again, or
    // into a screenshot, must leave the game as it was.
    virtual void OnDrawPass(Renderer&) {}
    // True while the controller needs a frame drawn every display refresh
    // (a running fade). Otherwise an idle game sleeps until input arrives or
    // a timed wait falls due.
    virtual bool WantsFrames() const { return false; }

    SceneObject& object() const { return *object_; }
    Engine& engine() const { return *engine_; }
    const std::string& type_name() const { return type_name_; }

    // A text to show, in the chosen language: `english` as the game writes
    // it, its `{}` places filled by `values` ("Level {}", 3).
    template <class... Values>
    std::string Tr(std::string_view english, const Values&... values) const {
        const std::string filled[] = {std::string(), PlaceText(values)...};
        return Translated(english, std::span<const std::string>(filled).subspan(1));
    }

    // Runs the sequence's first step now; the scheduler keeps the rest.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    // Expires when the controller is destroyed (for bound button commands).
    std::weak_ptr<void> alive_token() const { return alive_; }

private:
    std::string Translated(std::string_view english, std::span<const std::string> values) const;

    friend class SceneManager;
    friend class SceneBuilder;
    void Attach(SceneObject& object, Engine& engine, std::string type_name);

    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;
    std::string type_name_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace meadow
