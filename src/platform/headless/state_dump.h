#pragma once
// A state dump: the game at one moment of a headless run, as JSON, for
// scripts and tests that look at a run from outside.
//
//   {"time": 1.52, "frame": 92, "scene": "Demo", "load_error": "",
//    "config": {...the game's own values...},
//    "buttons": [{"name": "Btn_Play", "parent": "", "enabled": true, "picture": "ui/btn_play",
//                 "x": 270, "y": 650, "width": 240, "height": 240}],
//    "texts": [{"name": "Gate_Question", "text": "Grown-ups: what is 16 + 5?"}],
//    "audio_objects": [{"name": "BgMusic", "clip": "meadow", "volume": 1,
//                       "loop": true, "playing": true}],
//    "audio_record": [{"time": 1.0, "source": "Btn_Play", "clip": "pop", "volume": 0.8}]}
//
// "scene" is "(error screen)" when a scene could not be opened; "load_error"
// is then the logged line naming its file and object (empty once a scene
// has loaded). "buttons" lists the buttons a finger reaches, by the rule a
// tap follows (Engine::ReachableButtons: active, with a shown image, centre
// on the screen and not covered), in drawing order, with the picture its
// image shows and its centre and size in window pixels (where a finger
// would press it); "enabled" is false for one that takes no presses now, so
// the enabled ones are exactly what a child can press. "parent" names the
// object it belongs to ("" for one at the root of the scene): a pill drawn
// over its difficulty's highlight is the highlight's child.
// "texts" are the texts the screen shows, of every active object, in drawing
// order. "audio_objects" are the persistent objects carrying an audio source (the
// voices that outlive a scene).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/state_writer.h"

namespace meadow {

class Engine;
class RecordingMixer;
struct GameDefinition;

// The JSON form of the game's own values for the dump's "config" object.
// A name given twice keeps the later value.
class JsonStateWriter : public StateWriter {
public:
    JsonStateWriter();
    ~JsonStateWriter() override;

    void Int(std::string name, long long value) override;
    void Float(std::string name, double value) override;
    void Bool(std::string name, bool value) override;
    void Text(std::string name, std::string value) override;
    void Flags(std::string name, const std::vector<bool>& values) override;

    // The collected object as JSON text.
    std::string ToJsonText() const;

private:
    friend std::string StateDumpText(Engine&, RecordingMixer*, const GameDefinition&);
    struct Values;
    std::unique_ptr<Values> values_;
};

// The dump as JSON text (the browser build hands it to the page).
std::string StateDumpText(Engine& engine, RecordingMixer* record_source, const GameDefinition& game);

// Writes the dump to `file` through a temporary file renamed into place, so
// a reader never sees half of it. Without a mixer the audio record is empty.
// False, with `error` saying why, when the file could not be written.
bool WriteStateDump(const std::filesystem::path& file, Engine& engine, RecordingMixer* record_source,
                    const GameDefinition& game, std::string& error);

}  // namespace meadow
