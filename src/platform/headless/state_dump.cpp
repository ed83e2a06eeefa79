#include "platform/headless/state_dump.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/game_definition.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/press_query.h"
#include "platform/audio/recording_mixer.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace fs = std::filesystem;
// Keys in the order written, so a dump reads top-down as documented.
using Json = nlohmann::ordered_json;

struct JsonStateWriter::Values {
    Json object = Json::object();
};

JsonStateWriter::JsonStateWriter() : values_(std::make_unique<Values>()) {}
JsonStateWriter::~JsonStateWriter() = default;

void JsonStateWriter::Int(std::string name, long long value) { values_->object[std::move(name)] = value; }
void JsonStateWriter::Float(std::string name, double value) { values_->object[std::move(name)] = value; }
void JsonStateWriter::Bool(std::string name, bool value) { values_->object[std::move(name)] = value; }
void JsonStateWriter::Text(std::string name, std::string value) {
    values_->object[std::move(name)] = std::move(value);
}
void JsonStateWriter::Flags(std::string name, const std::vector<bool>& values) {
    Json flags = Json::array();
    for (bool value : values) flags.push_back(value);
    values_->object[std::move(name)] = std::move(flags);
}

std::string JsonStateWriter::ToJsonText() const {
    // Names and texts come from game code; bad UTF-8 is shown, not thrown.
    return values_->object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// Volumes and pixel places are floats; written as such, not as the double
// nearest to one.
double Rounded(float value) { return std::round(static_cast<double>(value) * 1e6) / 1e6; }

// Each button a finger reaches, with where it finds it: the centre and size
// of its image in window pixels, so a script can press it through a real
// pointer. One that takes no presses now (a turned card) is listed too, as
// not enabled.
Json ShownButtons(const Engine& engine) {
    const Camera& camera = engine.camera();
    const float pixels_per_unit = camera.pixels_per_unit();
    Json buttons = Json::array();
    for (const SceneObject* o : engine.ReachableButtons()) {
        const Transform2D world = o->world_transform();
        const ScreenPoint centre = camera.WorldToScreen(world.position);
        buttons.push_back({{"name", o->name()},
                           {"parent", o->parent() ? o->parent()->name() : std::string()},
                           {"enabled", TakesPresses(*o)},
                           {"picture", o->image->picture_name()},
                           {"x", Rounded(centre.x)},
                           {"y", Rounded(centre.y)},
                           {"width", Rounded(o->image->DrawWidth() * std::fabs(world.scale.x) * pixels_per_unit)},
                           {"height", Rounded(o->image->DrawHeight() * std::fabs(world.scale.y) * pixels_per_unit)}});
    }
    return buttons;
}

// What the screen says: every shown text of an active object, in drawing
// order (a question, a button's number), for scripts that read it as a
// person would.
Json ShownTexts(const Engine& engine) {
    Json texts = Json::array();
    for (SceneObject* root : engine.scenes().roots())
        VisitActive(*root, [&](SceneObject& o) {
            if (o.text && !o.text->text.empty()) texts.push_back({{"name", o.name()}, {"text", o.text->text}});
        });
    return texts;
}

Json PersistentAudio(const Engine& engine) {
    Json objects = Json::array();
    for (SceneObject* root : engine.scenes().roots()) {
        if (!engine.scenes().IsPersistent(*root)) continue;
        VisitTree(*root, [&](SceneObject& o) {
            const AudioSource* audio = o.audio();
            if (!audio) return;
            objects.push_back({{"name", o.name()},
                               {"clip", audio->clip() ? audio->clip()->name : std::string()},
                               {"volume", Rounded(audio->volume())},
                               {"loop", audio->loop()},
                               {"playing", audio->IsPlaying()}});
        });
    }
    return objects;
}

Json AudioRecord(const RecordingMixer* mixer) {
    Json record = Json::array();
    if (!mixer) return record;
    for (const AudioStart& start : mixer->record())
        record.push_back(
            {{"time", start.time}, {"source", start.source_name}, {"clip", start.clip}, {"volume", Rounded(start.volume)},
             {"file", start.file}});
    return record;
}

bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
    // Beside the target, so the rename stays within one file system.
    fs::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + partial.string() + ": " + std::strerror(errno);
            return false;
        }
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write all of " + partial.string() + " (is the disk full?)";
            out.close();
            std::error_code ignored;
            fs::remove(partial, ignored);
            return false;
        }
    }
    std::error_code renamed;
    fs::rename(partial, file, renamed);
    if (renamed) {
        error = "cannot move " + partial.string() + " to " + file.string() + ": " + renamed.message();
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    }
    return true;
}

}  // namespace

std::string StateDumpText(Engine& engine, RecordingMixer* record_source, const GameDefinition& game) {
    JsonStateWriter config;
    if (game.describe_state) game.describe_state(config);

    Json dump = Json::object();
    dump["time"] = engine.clock().now();
    dump["frame"] = engine.frame_count();
    dump["scene"] = engine.scenes().active_scene_name();
    dump["load_error"] = engine.scenes().last_load_error();
    dump["config"] = config.values_->object;
    dump["buttons"] = ShownButtons(engine);
    dump["texts"] = ShownTexts(engine);
    dump["audio_objects"] = PersistentAudio(engine);
    dump["audio_record"] = AudioRecord(record_source);
    return dump.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool WriteStateDump(const fs::path& file, Engine& engine, RecordingMixer* record_source, const GameDefinition& game,
                    std::string& error) {
    return WriteAtomically(file, StateDumpText(engine, record_source, game), error);
}

}  // namespace meadow
