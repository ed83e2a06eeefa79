/*
 * Turns JSON scene and template files into live objects. Build and LoadTemplate check the name,
 * then ReadFile parses the file and hands the document to a SceneFileReader made for that one
 * file. A scene takes two passes: the first makes the object tree with its components and puts
 * aside controller fields and button commands, the second settles those, once the objects they may
 * name exist. Trouble is thrown from wherever it is found, and ReadFile turns it into one line of
 * error text. Loaded templates stay in the SceneFileSource by name, so later requests share them.
 */
#include "platform/loader/scene_file_source.h"

#include <cfloat>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/loader/json_reading.h"
#include "platform/loader/layout_reading.h"
#include "platform/loader/media_catalogue.h"
#include "platform/scene/label_limits.h"

namespace meadow {
namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
// ReadObject calls itself once a level, so this also bounds the call stack. A root is at depth 1:
// an object at depth 32 is still read, its children are refused.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxObjects = 10'000;
// Each is a live part of the game with memory of its own, more than an object.
constexpr std::size_t kMaxControllers = 10'000;
constexpr std::size_t kMaxNameLength = 64;

// The name becomes part of a file path, so dots and slashes must stay out: "../x" would otherwise
// lead out of the scenes folder. The ranges are spelled out instead of asking isalnum, which keeps
// the locale out of it and refuses bytes beyond ASCII whether char is signed or not.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == ' ';
        if (!plain) return false;
    }
    return true;
}

std::string NotPlain(std::string_view what, std::string_view name) {
    return std::string(what) + " name " + Quoted(name) +
           " is not allowed: use letters, digits, '_', '-' and spaces (at most 64)";
}

std::string Index(std::string_view where, std::size_t i) {
    return std::string(where) + "[" + std::to_string(i) + "]";
}

// A problem found inside an object; the error line names the object.
struct ObjectProblem {
    // Both strings are copies, because the document the name was read from is gone by the time
    // ReadFile's handler looks at them.
    std::string object;
    std::string what;
};

// Taking the table by reference to an array lets the compiler deduce N, so a table can grow
// without a count to keep up. The match is exact, so "outexpo" is refused. The names are gathered
// along the way: when the loop runs out, the message can list the whole table.
template <class E, std::size_t N>
E ReadChoice(const Json& value, const std::pair<std::string_view, E> (&choices)[N], std::string_view where) {
    const std::string& text = ReadString(value, where);
    std::string names;
    for (const auto& [name, choice] : choices) {
        if (text == name) return choice;
        names += (names.empty() ? "" : ", ") + Quoted(name);
    }
    throw DataProblem(std::string(where) + ": " + Quoted(text) + " is not one of " + names);
}

constexpr std::pair<std::string_view, Ease> kEases[] = {
    {"linear", Ease::Linear},
    {"outExpo", Ease::OutExpo},
    {"inOutExpo", Ease::InOutExpo},
    {"spring", Ease::Spring}};
constexpr std::pair<std::string_view, AnimationTrack::Property> kProperties[] = {
    {"position", AnimationTrack::Property::Position}, {"scale", AnimationTrack::Property::Scale}};
constexpr std::pair<std::string_view, AnimationTrack::Mode> kModes[] = {
    {"to", AnimationTrack::Mode::To}, {"from", AnimationTrack::Mode::From}};
constexpr std::pair<std::string_view, TextAlign> kAligns[] = {
    {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};

float ReadNonNegative(const Json& value, std::string_view where) {
    return ReadFloatIn(value, 0, FLT_MAX, where);
}

Image ReadImage(const Json& json, const MediaCatalogue& media) {
    CheckKeys(json, {"picture", "shown", "color", "size", "catches_taps"}, "image");
    Image image;
    if (const Json* v = FindKey(json, "picture")) {
        const std::string& id = ReadString(*v, "image.picture");
        image.picture = media.FindPicture(id);
        if (!image.picture)
            throw DataProblem("image.picture: no picture " + Quoted(id) + " in the media catalogue");
    }
    if (const Json* v = FindKey(json, "shown")) image.shown = ReadBool(*v, "image.shown");
    if (const Json* v = FindKey(json, "color")) image.color = ReadColor(*v, "image.color");
    if (const Json* v = FindKey(json, "size")) {
        // Both tests are needed: an object with two members, such as {"w": 1, "h": 2}, has size 2
        // as well, and the lines below index by position.
        if (!v->is_array() || v->size() != 2) throw DataProblem("image.size: expected [width, height]");
        image.width = ReadNonNegative((*v)[0], "image.size[0]");
        image.height = ReadNonNegative((*v)[1], "image.size[1]");
    }
    if (const Json* v = FindKey(json, "catches_taps")) image.catches_taps = ReadBool(*v, "image.catches_taps");
    return image;
}

TextLabel ReadText(const Json& json) {
    CheckKeys(json, {"text", "size", "color", "align", "font"}, "text");
    TextLabel label;
    if (const Json* v = FindKey(json, "text")) label.text = ReadString(*v, "text.text");
    if (const Json* v = FindKey(json, "size")) label.size = ReadNonNegative(*v, "text.size");
    if (const Json* v = FindKey(json, "color")) label.color = ReadColor(*v, "text.color");
    if (const Json* v = FindKey(json, "align")) label.align = ReadChoice(*v, kAligns, "text.align");
    if (const Json* v = FindKey(json, "font")) label.font = ReadString(*v, "text.font");
    return label;
}

// The names of an object's descendants, gathered on the first question and
// kept for all of its animator's tracks: searching the subtree afresh for
// each track would make a long list of tracks over a big subtree take
// quadratic time.
class DescendantNames {
public:
    explicit DescendantNames(const SceneObject& root) : root_(root) {}

    bool Contains(std::string_view name) {
        // An empty optional means "not gathered yet", an empty set "no descendants", so an object
        // without children is not searched again for each track.
        if (!names_) Gather();
        return names_->contains(name);
    }

private:
    // Walks the subtree with its own stack. The root's own name is left out, so a track cannot
    // name the animated object itself unless a descendant shares the name. The set holds views,
    // not copies: the objects and their names must stay as they are while this is in use.
    void Gather() {
        names_.emplace();
        std::vector<const SceneObject*> open{&root_};
        while (!open.empty()) {
            const SceneObject* parent = open.back();
            open.pop_back();
            for (std::size_t i = 0; i < parent->child_count(); ++i) {
                names_->insert(parent->child(i)->name());
                open.push_back(parent->child(i));
            }
        }
    }

    const SceneObject& root_;
    std::optional<std::set<std::string_view, std::less<>>> names_;
};

// The animated object already has its children, so a track's target can be checked.
AnimationTrack ReadTrack(const Json& json, DescendantNames& descendants, const std::string& where) {
    CheckKeys(json, {"target", "property", "mode", "value", "duration", "ease", "delay", "relative"}, where);
    AnimationTrack track;
    if (const Json* v = FindKey(json, "target")) {
        track.target = ReadString(*v, where + ".target");
        if (!track.target.empty() && !descendants.Contains(track.target))
            throw DataProblem(where + ".target: no child or descendant named " + Quoted(track.target));
    }
    if (const Json* v = FindKey(json, "property"))
        track.property = ReadChoice(*v, kProperties, where + ".property");
    if (const Json* v = FindKey(json, "mode")) track.mode = ReadChoice(*v, kModes, where + ".mode");
    // The property must be read before the value, because it picks the number handed to
    // ReadVector: 1 for a scale, 0 for a position. Placed above the property, this line would go
    // by the track's default property whatever the file says.
    if (const Json* v = FindKey(json, "value"))
        track.value = ReadVector(*v, where + ".value",
                                 track.property == AnimationTrack::Property::Scale ? 1.f : 0.f);
    if (const Json* v = FindKey(json, "duration")) track.duration = ReadNonNegative(*v, where + ".duration");
    if (const Json* v = FindKey(json, "ease")) track.ease = ReadChoice(*v, kEases, where + ".ease");
    if (const Json* v = FindKey(json, "delay")) track.delay = ReadNonNegative(*v, where + ".delay");
    if (const Json* v = FindKey(json, "relative")) track.relative = ReadBool(*v, where + ".relative");
    return track;
}

Animator ReadAnimator(const Json& json, const SceneObject& animated) {
    CheckKeys(json, {"autoplay", "triggers"}, "animator");
    Animator animator;
    DescendantNames descendants(animated);
    if (const Json* triggers = FindKey(json, "triggers")) {
        RequireObject(*triggers, "animator.triggers");
        for (const auto& [trigger, tracks] : triggers->items()) {
            const std::string where = "animator.triggers." + Printable(trigger);
            RequireArray(tracks, where);
            // The entry is made before any track is read, so a trigger with an empty list still
            // exists and autoplay may name it.
            auto& list = animator.triggers[trigger];
            for (std::size_t i = 0; i < tracks.size(); ++i)
                list.push_back(ReadTrack(tracks[i], descendants, Index(where, i)));
        }
    }
    // Read after the triggers, wherever the key stands in the file, because the name is checked
    // against them. An empty name passes unchecked.
    if (const Json* v = FindKey(json, "autoplay")) {
        animator.autoplay = ReadString(*v, "animator.autoplay");
        if (!animator.autoplay.empty() && !animator.triggers.contains(animator.autoplay))
            throw DataProblem("animator.autoplay: no trigger " + Quoted(animator.autoplay));
    }
    return animator;
}

// Names the alternative outright, so no conversion can choose a neighbouring one, such as bool for
// a pointer. T is deduced from a parameter taken by value: a const std::string& from ReadString
// becomes a std::string, and the address of an object a SceneObject*.
template <class T>
FieldValue As(T value) {
    return FieldValue(std::in_place_type<T>, std::move(value));
}

// Reads one scene or template file into objects. Scenes go through the
// builder; a template (no builder) is built as a free-standing object.
class SceneFileReader {
public:
    // `file` names the file in the log, for a label that is cut short.
    SceneFileReader(SceneFileSource& source, SceneBuilder* builder, Log& log, std::string file)
        : source_(source), builder_(builder), log_(log), file_(std::move(file)) {}

    // The first loop builds the whole tree, the other two resolve names in it, so a field of the
    // first object may point to the last one. A document without "objects" gives an empty scene.
    // Problems of the second pass are tied to their object here, since ReadObject's own handler is
    // long behind.
    void ReadScene(const Json& document) {
        CheckKeys(document, {"objects"}, "");
        if (const Json* objects = FindKey(document, "objects")) {
            RequireArray(*objects, "objects");
            for (std::size_t i = 0; i < objects->size(); ++i)
                roots_.push_back(&ReadObject((*objects)[i], nullptr, 1, Index("objects", i)));
        }
        // Only now does every object exist that a field or button may name.
        for (const PendingController& pending : controllers_) {
            try {
                FillFields(pending);
            } catch (const DataProblem& problem) {
                throw ObjectProblem{pending.object->name(), problem.what()};
            }
        }
        for (const PendingButton& pending : buttons_) {
            try {
                BindButton(pending);
            } catch (const DataProblem& problem) {
                throw ObjectProblem{pending.object->name(), problem.what()};
            }
        }
    }

    // One pass is enough: a template has no buttons or controllers, so nothing was put aside. The
    // root is handed out as a shared pointer and outlives this reader.
    TemplateRef ReadTemplate(const Json& document) {
        CheckKeys(document, {"object"}, "");
        ReadObject(RequireKey(document, "object", ""), nullptr, 1, "object");
        return template_root_;
    }

private:
    // A controller that exists since the first pass and whose fields wait for the second. The
    // fields pointer leads into the document given to ReadScene, so that document must stay alive
    // and unchanged until ReadScene returns.
    struct PendingController {
        SceneObject* object;
        Controller* controller;
        const ControllerType* type;
        const Json* fields;  // may be null
    };
    // A button's command, waiting for the controllers to exist. The full text is kept next to its
    // two halves for the error lines. Absent and empty differ for the optionals: without "on" the
    // whole scene is searched, while an empty "on" reaches FindNamed and is refused.
    struct PendingButton {
        SceneObject* object;
        std::string command;  // "Type.Command"
        std::string type_name;
        std::string command_name;
        std::optional<std::string> argument;
        std::optional<std::string> on;
    };

    // First pass: the tree and its components.

    SceneObject& ReadObject(const Json& json, SceneObject* parent, int depth, const std::string& place) {
        if (depth > kMaxDepth)
            throw DataProblem(place + ": objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
        // Counted before the test, so object 10,000 is read and the next one refused. The count
        // belongs to this reader: the objects of a template that a scene refers to are counted
        // apart, by the reader of that template.
        if (++object_count_ > kMaxObjects)
            throw DataProblem("more than " + std::to_string(kMaxObjects) + " objects in one file");
        RequireObject(json, place);
        const std::string& name = ReadString(RequireKey(json, "name", place), place + ".name");
        if (name.empty()) throw DataProblem(place + ": the name is empty");
        if (name.find('/') != std::string::npos)
            throw DataProblem(place + ": the name " + Quoted(name) + " has a '/', which separates path names");
        SceneObject& object = Create(name, parent);
        by_name_[name].push_back(&object);
        // From here on the object has a name, so its problems are reported under it. An
        // ObjectProblem from a child is not a DataProblem and passes through untouched, which
        // leaves the innermost object in the message. A child that fails before this point, say
        // for want of a name, throws a DataProblem that its parent's handler catches: the line
        // then names the parent and the place, such as "children[2]".
        try {
            ReadObjectBody(json, object, depth);
        } catch (const DataProblem& problem) {
            throw ObjectProblem{name, problem.what()};
        }
        return object;
    }

    // Decides who owns the new object: in a scene it is made through the builder, in a template it
    // belongs to its parent, and the template's root to template_root_. That last case arises once
    // a file, because ReadTemplate reads a single object without a parent.
    SceneObject& Create(const std::string& name, SceneObject* parent) {
        if (builder_) return builder_->AddObject(name, parent);
        if (parent) return parent->AddChild(std::make_unique<SceneObject>(name));
        template_root_ = std::make_shared<SceneObject>(name);
        return *template_root_;
    }

    void ReadObjectBody(const Json& json, SceneObject& object, int depth) {
        CheckKeys(json,
                  {"name", "tag", "active", "position", "scale", "rotation", "image", "button", "text", "audio",
                   "animator", "controllers", "children", "layout"},
                  "");
        if (const Json* v = FindKey(json, "tag")) object.set_tag(ReadString(*v, "tag"));
        if (const Json* v = FindKey(json, "active")) object.SetActive(ReadBool(*v, "active"));
        if (const Json* v = FindKey(json, "position")) object.set_local_position(ReadVector(*v, "position"));
        if (const Json* v = FindKey(json, "scale")) object.set_local_scale(ReadVector(*v, "scale", 1.f));
        if (const Json* v = FindKey(json, "rotation")) object.set_local_rotation(ReadFloat(*v, "rotation"));
        if (const Json* v = FindKey(json, "image")) object.image = ReadImage(*v, source_.media());
        if (const Json* v = FindKey(json, "text")) {
            object.text = ReadText(*v);
            CutToLabelLimits(*object.text, object.name());
        }
        if (const Json* v = FindKey(json, "layout")) object.layout = ReadLayout(*v, object, source_.media());
        if (builder_) {
            if (const Json* v = FindKey(json, "button")) ReadButton(*v, object);
            if (const Json* v = FindKey(json, "audio")) ReadAudio(*v, object);
            if (const Json* v = FindKey(json, "controllers")) ReadControllers(*v, object);
        } else {
            // Refused instead of skipped, so that a designer does not wonder why a button in a
            // template stays dead. Without a builder there is nothing to add audio or controllers
            // through, and ReadTemplate has no second pass to bind a command.
            for (std::string_view live : {"button", "audio", "controllers"})
                if (FindKey(json, live))
                    throw DataProblem(Quoted(live) + ": a template cannot carry buttons, audio or controllers");
        }
        if (const Json* children = FindKey(json, "children")) {
            RequireArray(*children, "children");
            for (std::size_t i = 0; i < children->size(); ++i)
                ReadObject((*children)[i], &object, depth + 1, Index("children", i));
        }
        // Must stay below the children: any earlier, ReadAnimator would find no descendants and
        // refuse a track that names one.
        if (const Json* v = FindKey(json, "animator")) object.animator = ReadAnimator(*v, object);
    }

    // A label longer than a label holds is cut short rather than failing
    // the scene: the scene still works, and the designer hears where the
    // text went too far.
    void CutToLabelLimits(TextLabel& label, const std::string& object_name) {
        // Only the length of the result is used, and the text is then cut to that many bytes, so
        // this relies on ShownInLabel returning a beginning of the text.
        const std::size_t kept = ShownInLabel(label.text).size();
        if (kept == label.text.size()) return;
        log_.Warning(file_ + ": object " + Quoted(object_name) + ": text.text is longer than a label holds (" +
                     std::to_string(kMaxLabelCharacters) + " characters on " + std::to_string(kMaxLabelLines) +
                     " lines); only its beginning is kept");
        label.text.resize(kept);
    }

    void ReadButton(const Json& json, SceneObject& object) {
        CheckKeys(json, {"enabled", "command", "argument", "on", "read_last"}, "button");
        Button button;
        if (const Json* v = FindKey(json, "enabled")) button.enabled = ReadBool(*v, "button.enabled");
        if (const Json* v = FindKey(json, "read_last")) button.read_last = ReadBool(*v, "button.read_last");
        PendingButton pending{&object, {}, {}, {}, {}, {}};
        if (const Json* v = FindKey(json, "argument")) pending.argument = ReadString(*v, "button.argument");
        if (const Json* v = FindKey(json, "on")) pending.on = ReadString(*v, "button.on");
        if (const Json* v = FindKey(json, "command")) {
            pending.command = ReadString(*v, "button.command");
            const auto dot = pending.command.find('.');
            // The first dot splits the command: in "Menu.Open" it is at 4, which gives "Menu" and
            // "Open", while "A.B.C" would give "A" and "B.C". The tests refuse a text without a
            // dot, an empty type (".Open", dot at 0) and an empty command ("Menu.", where dot + 1
            // equals the size of 5).
            if (dot == std::string::npos || dot == 0 || dot + 1 == pending.command.size())
                throw DataProblem("button.command: " + Quoted(pending.command) + " is not \"Type.Command\"");
            pending.type_name = pending.command.substr(0, dot);
            pending.command_name = pending.command.substr(dot + 1);
            // Has to come before the move on the next line, which takes the text out of `pending`.
            button.command_name = pending.command;
            buttons_.push_back(std::move(pending));
        } else if (pending.argument || pending.on) {
            // Both only say how a command is to run. Alone they would have no effect, so the file
            // is refused. A button with none of the three is fine and simply gets no tap action
            // from here.
            throw DataProblem("button: \"argument\" and \"on\" need a \"command\"");
        }
        object.button = std::move(button);
    }

    void ReadAudio(const Json& json, SceneObject& object) {
        CheckKeys(json, {"clip", "volume", "loop", "play_on_start"}, "audio");
        AudioSource& audio = builder_->AddAudioSource(object);
        if (const Json* v = FindKey(json, "clip")) {
            const std::string& id = ReadString(*v, "audio.clip");
            ClipRef clip = source_.media().FindClip(id);
            if (!clip) throw DataProblem("audio.clip: no clip " + Quoted(id) + " in the media catalogue");
            audio.set_clip(std::move(clip));
        }
        if (const Json* v = FindKey(json, "volume")) audio.set_volume(ReadFloatIn(*v, 0, 1, "audio.volume"));
        if (const Json* v = FindKey(json, "loop")) audio.set_loop(ReadBool(*v, "audio.loop"));
        if (const Json* v = FindKey(json, "play_on_start")) audio.set_play_on_start(ReadBool(*v, "audio.play_on_start"));
    }

    void ReadControllers(const Json& json, SceneObject& object) {
        RequireArray(json, "controllers");
        for (std::size_t i = 0; i < json.size(); ++i) {
            const std::string where = Index("controllers", i);
            // Tested before adding and counted over the whole file, not per object: with 9,999 in
            // the list one more is made, with 10,000 the file is refused.
            if (controllers_.size() >= kMaxControllers)
                throw DataProblem("more than " + std::to_string(kMaxControllers) + " controllers in one file");
            const Json& entry = json[i];
            CheckKeys(entry, {"type", "fields"}, where);
            const std::string& type_name = ReadString(RequireKey(entry, "type", where), where + ".type");
            const ControllerType* type = source_.controllers().Find(type_name);
            if (!type) throw DataProblem(where + ": unknown controller type " + Quoted(type_name));
            const Json* fields = FindKey(entry, "fields");
            if (fields) RequireObject(*fields, where + ".fields");
            // The controller is made at once, though its fields are filled later, so that
            // BindButton can find it wherever it stands in the file.
            controllers_.push_back({&object, &builder_->AddController(object, *type), type, fields});
        }
    }

    // Second pass: designer fields and button commands.

    void FillFields(const PendingController& pending) {
        if (!pending.fields) return;
        for (const auto& [field, value] : pending.fields->items()) {
            const FieldSpec* declared = pending.type->FindField(field);
            if (!declared) throw DataProblem(pending.type->name + " has no field " + Quoted(field));
            const std::string where = pending.type->name + " field " + Quoted(field);
            // `assign` takes a value of the type that goes with the declared kind. Resolve goes by
            // that same kind, so the two cannot disagree over what the JSON happened to hold.
            declared->assign(*pending.controller, Resolve(declared->kind, value, where));
        }
    }

    // The declared kind, not the look of the JSON, picks the reader and the type of the result.
    // Pictures and clips in lists may be written in two ways, as an array of ids or as an object
    // naming a set or a bank; both end as the same type of vector, so the controller cannot tell
    // them apart.
    FieldValue Resolve(FieldKind kind, const Json& value, const std::string& where) {
        switch (kind) {
            case FieldKind::Int: return As(ReadInt(value, where));
            case FieldKind::Float: return As(ReadFloat(value, where));
            case FieldKind::Bool: return As(ReadBool(value, where));
            case FieldKind::Text: return As(ReadString(value, where));
            case FieldKind::Vector: return As(ReadVector(value, where));
            case FieldKind::Color: return As(ReadColor(value, where));
            case FieldKind::Object: return As(&FindObject(value, where));
            case FieldKind::ObjectList: return As(ListOf(value, where, &SceneFileReader::FindObjectPointer));
            case FieldKind::Picture: return As(FindPicture(value, where));
            case FieldKind::PictureList:
                if (value.is_object()) return As(SetOf(value, where));
                return As(ListOf(value, where, &SceneFileReader::FindPicture));
            case FieldKind::Clip: return As(FindClip(value, where));
            case FieldKind::ClipList:
                if (value.is_object()) return As(BankOf(value, where));
                return As(ListOf(value, where, &SceneFileReader::FindClip));
            case FieldKind::Source: return As(FindSource(value, where));
            case FieldKind::Template: return As(FindTemplate(value, where));
            case FieldKind::TemplateList: return As(ListOf(value, where, &SceneFileReader::FindTemplate));
        }
        // Reached only by a kind without a case above. The switch has no default on purpose of
        // this line: a new FieldKind needs its own case, and until then a file using it fails with
        // a message.
        throw DataProblem(where + ": a field of kind " + std::string(ToString(kind)) + " cannot be read");
    }

    // {"set": "objects/animal"}: the pictures of a set of the catalogue.
    std::vector<PictureRef> SetOf(const Json& value, const std::string& where) {
        CheckKeys(value, {"set"}, where);
        const std::string& id = ReadString(RequireKey(value, "set", where), where + ".set");
        // A null pointer means the set is unknown, which is refused; a known set with nothing in
        // it gives an empty list.
        const std::vector<std::string>* ids = source_.media().FindSet(id);
        if (!ids) throw DataProblem(where + ": no picture set " + Quoted(id) + " in the media catalogue");
        std::vector<PictureRef> pictures;
        for (const std::string& picture : *ids) pictures.push_back(source_.media().FindPicture(picture));
        return pictures;
    }

    // {"bank": "ui"}: the clips of a bank of the catalogue.
    std::vector<ClipRef> BankOf(const Json& value, const std::string& where) {
        CheckKeys(value, {"bank"}, where);
        const std::string& id = ReadString(RequireKey(value, "bank", where), where + ".bank");
        const std::vector<std::string>* ids = source_.media().FindBank(id);
        if (!ids) throw DataProblem(where + ": no clip bank " + Quoted(id) + " in the media catalogue");
        std::vector<ClipRef> clips;
        for (const std::string& clip : *ids) clips.push_back(source_.media().FindClip(clip));
        return clips;
    }

    // Runs one of the Find functions over an array, keeping order and repeats. Each entry gets its
    // own place for the message, such as "[2]" after the field's name, and one bad entry fails the
    // whole list.
    template <class T>
    std::vector<T> ListOf(const Json& value, const std::string& where,
                          T (SceneFileReader::*find)(const Json&, const std::string&)) {
        RequireArray(value, where);
        std::vector<T> items;
        for (std::size_t i = 0; i < value.size(); ++i)
            items.push_back((this->*find)(value[i], Index(where, i)));
        return items;
    }

    SceneObject& FindObject(const Json& value, const std::string& where) {
        return FindNamed(ReadString(value, where), where);
    }
    // ListOf stores what it finds in a vector, which cannot hold references, hence this form of
    // FindObject.
    SceneObject* FindObjectPointer(const Json& value, const std::string& where) {
        return &FindObject(value, where);
    }

    // A plain name must be unique in the scene; a path "Parent/Child" from a
    // root must lead to exactly one object.
    SceneObject& FindNamed(std::string_view name_or_path, const std::string& where) {
        if (name_or_path.empty()) throw DataProblem(where + ": the object name is empty");
        std::vector<SceneObject*> matches;
        if (name_or_path.find('/') == std::string_view::npos) {
            if (auto it = by_name_.find(name_or_path); it != by_name_.end()) matches = it->second;
        } else {
            matches = FollowPath(name_or_path, where);
        }
        if (matches.empty())
            throw DataProblem(where + ": no object " + Quoted(name_or_path) + " in this scene");
        // A path can be ambiguous too, because names need not be unique even among siblings: with
        // two roots "Menu" that each have a child "Go", "Menu/Go" leads to two objects.
        if (matches.size() > 1)
            throw DataProblem(where + ": ambiguous object " + Quoted(name_or_path) + ": " +
                              std::to_string(matches.size()) +
                              " objects match; give its path from a root, as in \"Parent/Child\"");
        return *matches.front();
    }

    // Every object the path leads to: one lookup a step, however many
    // objects share a name on the way (a file may name thousands of paths
    // among thousands of objects).
    const std::vector<SceneObject*>& FollowPath(std::string_view path, const std::string& where) {
        if (path.starts_with('/') || path.ends_with('/') || path.find("//") != std::string_view::npos)
            throw DataProblem(where + ": the path has an empty name between '/'");
        // The index is built for the first path asked for, so a scene without paths does not pay
        // for it. Once built it has at least the entry above the roots, so being empty means "not
        // built yet". It is not updated afterwards, so no path may be followed before the tree is
        // complete.
        if (objects_by_chain_.empty()) IndexNameChains();
        int chain = kAboveTheRoots;
        // One name is taken off the front each time round. For "Menu/Btn_Go" the slash is at 4:
        // the pair (0, "Menu") gives, say, chain 1, and five characters are dropped. "Btn_Go" has
        // no slash, so substr takes all of it, and the objects listed for (1, "Btn_Go") are the
        // answer.
        while (true) {
            const auto slash = path.find('/');
            const auto step = name_chains_.find({chain, path.substr(0, slash)});
            // Entry 0 stays empty for good, so it can serve as the empty list that a returned
            // reference needs.
            if (step == name_chains_.end()) return objects_by_chain_[kAboveTheRoots];  // none
            chain = step->second;
            if (slash == std::string_view::npos) return objects_by_chain_[chain];
            path.remove_prefix(slash + 1);
        }
    }

    // Gives each chain of names down from a root ("Menu", "Menu/Btn_Go") a
    // number, and lists the objects at its end. Done once the whole tree
    // exists.
    void IndexNameChains() {
        objects_by_chain_.emplace_back();  // above the roots there is no object
        std::vector<std::pair<SceneObject*, int>> open;  // an object and its parent's chain
        for (SceneObject* root : roots_) open.emplace_back(root, kAboveTheRoots);
        while (!open.empty()) {
            const auto [object, parent_chain] = open.back();
            open.pop_back();
            // The number offered is the place the next list will take, and it is used only when
            // the chain is new; the line below must then add that list at once to keep numbers and
            // places in step. With two roots "Menu", the first gets chain 1 and a new list, the
            // second finds chain 1 and joins it, and the children of both continue from 1.
            const auto [chain, added] = name_chains_.try_emplace({parent_chain, object->name()},
                                                                 static_cast<int>(objects_by_chain_.size()));
            if (added) objects_by_chain_.emplace_back();
            objects_by_chain_[chain->second].push_back(object);
            for (std::size_t i = 0; i < object->child_count(); ++i) open.emplace_back(object->child(i), chain->second);
        }
    }

    PictureRef FindPicture(const Json& value, const std::string& where) {
        const std::string& id = ReadString(value, where);
        PictureRef picture = source_.media().FindPicture(id);
        if (!picture) throw DataProblem(where + ": no picture " + Quoted(id) + " in the media catalogue");
        return picture;
    }

    ClipRef FindClip(const Json& value, const std::string& where) {
        const std::string& id = ReadString(value, where);
        ClipRef clip = source_.media().FindClip(id);
        if (!clip) throw DataProblem(where + ": no clip " + Quoted(id) + " in the media catalogue");
        return clip;
    }

    // Meant for the second pass: by then ReadAudio has run for the whole file, so the source may
    // sit on an object further down than the field.
    AudioSource* FindSource(const Json& value, const std::string& where) {
        SceneObject& object = FindObject(value, where);
        if (!object.audio()) throw DataProblem(where + ": object " + Quoted(object.name()) + " has no audio");
        return object.audio();
    }

    TemplateRef FindTemplate(const Json& value, const std::string& where) {
        const std::string& name = ReadString(value, where);
        std::string error;
        // Reads another file in the middle of this one, with a reader of its own, so the names and
        // counts of the two do not mix. It goes no deeper: a template cannot carry controllers,
        // and so has no fields that could name a further template.
        TemplateRef found = source_.LoadTemplate(name, error);
        if (!found) throw DataProblem(where + ": template " + Quoted(name) + ": " + error);
        return found;
    }

    // Goes from names to a callable in steps: the type, its command, the one controller meant, the
    // argument. Each step that fails throws, so on_tap is set only when all of them have
    // succeeded.
    void BindButton(const PendingButton& pending) {
        const std::string where = "button command " + Quoted(pending.command);
        const ControllerType* type = source_.controllers().Find(pending.type_name);
        if (!type) throw DataProblem(where + ": unknown controller type " + Quoted(pending.type_name));
        const CommandFn* command = type->FindCommand(pending.command_name);
        if (!command)
            throw DataProblem(where + ": " + type->name + " has no command " + Quoted(pending.command_name));

        std::vector<Controller*> candidates;
        const SceneObject* on = pending.on ? &FindNamed(*pending.on, "button.on") : nullptr;
        // Only controllers made from this file are considered. Types are compared by address,
        // which works because both pointers come from the same registry.
        for (const PendingController& c : controllers_)
            if (c.type == type && (!on || c.object == on)) candidates.push_back(c.controller);
        const std::string in = on ? "object " + Quoted(on->name()) : std::string("this scene");
        if (candidates.empty()) throw DataProblem(where + ": no " + type->name + " in " + in);
        // Even with "on" there can be two, when one object carries the same type twice. The hint
        // to use "on" is therefore given only when it was missing.
        if (candidates.size() > 1)
            throw DataProblem(where + ": ambiguous: " + std::to_string(candidates.size()) + " " + type->name +
                              " controllers in " + in + (on ? "" : "; name one with \"on\""));

        SceneObject* argument = nullptr;
        // The word "self" comes before any lookup, so an object that bears this name cannot be
        // reached by it alone. Without an argument the pointer stays null.
        if (pending.argument)
            argument = *pending.argument == "self" ? pending.object
                                                   : &FindNamed(*pending.argument, "button.argument");

        Controller* controller = candidates.front();
        // The button may outlive its controller (a persistent object, a
        // command that removes the controller's object): a tap then does
        // nothing rather than call into freed memory.
        pending.object->button->on_tap = [alive = controller->alive_token(), controller, run = *command,
                                          target = ObjectRef(argument)] {
            if (alive.expired()) return;
            run(*controller, target.get());
        };
    }

    SceneFileSource& source_;
    // Null for a template; Create and ReadObjectBody go by this to tell the two kinds of file
    // apart.
    SceneBuilder* builder_;
    Log& log_;
    std::string file_;
    std::shared_ptr<SceneObject> template_root_;
    std::vector<SceneObject*> roots_;
    std::map<std::string, std::vector<SceneObject*>, std::less<>> by_name_;
    // Chains of names down from a root, numbered: (parent's chain, name) -> chain.
    static constexpr int kAboveTheRoots = 0;
    // The names are views into the objects, which must not be renamed or removed while this reader
    // is at work.
    std::map<std::pair<int, std::string_view>, int> name_chains_;
    std::vector<std::vector<SceneObject*>> objects_by_chain_;  // by chain number
    std::size_t object_count_ = 0;
    std::vector<PendingController> controllers_;
    std::vector<PendingButton> buttons_;
};

// Reads the file and hands its JSON to `read`; any problem becomes one line
// in `error`, naming the file and, where there is one, the object.
template <class Read>
bool ReadFile(const fs::path& file, std::string& error, Read read) {
    const std::string name = Printable(file.string());
    // The handlers cover the reader's two kinds of problem and the JSON library's own; anything
    // else passes through to the caller. `error` is written only on failure. A false return undoes
    // nothing: the objects read before the problem were already requested from the builder.
    try {
        read(ParseJson(ReadDataFile(file, kMaxFileBytes)));
        return true;
    } catch (const ObjectProblem& problem) {
        error = name + ": object " + Quoted(problem.object) + ": " + problem.what;
    } catch (const DataProblem& problem) {
        error = name + ": " + problem.what();
    } catch (const Json::exception& e) {
        // A value the reader did not check first; still one clear line.
        error = name + ": " + Printable(e.what());
    }
    return false;
}

}  // namespace

SceneFileSource::SceneFileSource(fs::path scenes_folder, const MediaCatalogue& media,
                                 const ControllerRegistry& controllers, Log& log)
    : folder_(std::move(scenes_folder)), media_(media), controllers_(controllers), log_(log) {}

bool SceneFileSource::Build(const std::string& name, SceneBuilder& builder, std::string& error) {
    if (!IsPlainName(name)) {
        error = NotPlain("scene", name);
        return false;
    }
    const fs::path file = folder_ / (name + ".json");
    // A fresh reader for each call, so names, counts and pending work start empty. Nothing of a
    // scene is kept here: building it again reads the file again.
    return ReadFile(file, error, [&](const Json& document) {
        SceneFileReader(*this, &builder, log_, Printable(file.string())).ReadScene(document);
    });
}

TemplateRef SceneFileSource::LoadTemplate(std::string_view name, std::string& error) {
    // Looked up ahead of the name check, which is sound because only names that passed it are ever
    // stored.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (!IsPlainName(name)) {
        error = NotPlain("template", name);
        return nullptr;
    }
    const fs::path file = folder_ / "templates" / (std::string(name) + ".json");
    TemplateRef loaded;
    if (!ReadFile(file, error, [&](const Json& document) {
            loaded = SceneFileReader(*this, nullptr, log_, Printable(file.string())).ReadTemplate(document);
        }))
        return nullptr;
    // Stored only after a full success. A template that failed is therefore read again at the next
    // request, and reports its problem again, instead of leaving a null behind that would look
    // like a hit.
    templates_.emplace(std::string(name), loaded);
    log_.Debug("template " + Quoted(name) + " read from " + Printable(file.string()));
    return loaded;
}

}  // namespace meadow
