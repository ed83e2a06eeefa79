#pragma once
// Controller types by name, as scene files name them. Each type has a
// creation function, a table of the fields a scene's designer fills (field
// name -> member) and a table of the commands its buttons can call.
//
//   registry.Register<Board>("Board", [](ControllerType::Builder<Board>& t) {
//       t.Field("AllBtns", &Board::AllBtns);
//       t.Command("OnButtonClick", &Board::OnButtonClick);
//   });

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/components.h"
#include "platform/scene/controller.h"
#include "platform/scene/types.h"

namespace meadow {

class AudioSource;
class SceneObject;

// A stored scene object of which copies are made at run time.
using TemplateRef = std::shared_ptr<const SceneObject>;

enum class FieldKind {
    Int, Float, Bool, Text, Vector, Color,
    Object, ObjectList, Picture, PictureList, Clip, ClipList, Source, Template, TemplateList,
};
std::string_view ToString(FieldKind kind);

// A designer value, already resolved to live objects, pictures and clips.
using FieldValue = std::variant<int, float, bool, std::string, Vec3, Color, SceneObject*,
                                std::vector<SceneObject*>, PictureRef, std::vector<PictureRef>,
                                ClipRef, std::vector<ClipRef>, AudioSource*, TemplateRef,
                                std::vector<TemplateRef>>;

template <class T> struct FieldKindOf;
template <> struct FieldKindOf<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldKindOf<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldKindOf<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldKindOf<std::string> { static constexpr FieldKind kind = FieldKind::Text; };
template <> struct FieldKindOf<Vec3> { static constexpr FieldKind kind = FieldKind::Vector; };
template <> struct FieldKindOf<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldKindOf<SceneObject*> { static constexpr FieldKind kind = FieldKind::Object; };
template <> struct FieldKindOf<std::vector<SceneObject*>> { static constexpr FieldKind kind = FieldKind::ObjectList; };
template <> struct FieldKindOf<PictureRef> { static constexpr FieldKind kind = FieldKind::Picture; };
template <> struct FieldKindOf<std::vector<PictureRef>> { static constexpr FieldKind kind = FieldKind::PictureList; };
template <> struct FieldKindOf<ClipRef> { static constexpr FieldKind kind = FieldKind::Clip; };
template <> struct FieldKindOf<std::vector<ClipRef>> { static constexpr FieldKind kind = FieldKind::ClipList; };
template <> struct FieldKindOf<AudioSource*> { static constexpr FieldKind kind = FieldKind::Source; };
template <> struct FieldKindOf<TemplateRef> { static constexpr FieldKind kind = FieldKind::Template; };
template <> struct FieldKindOf<std::vector<TemplateRef>> { static constexpr FieldKind kind = FieldKind::TemplateList; };

struct FieldSpec {
    std::string name;
    FieldKind kind;
    // The value's alternative always matches `kind`.
    std::function<void(Controller&, const FieldValue&)> assign;
};

// A command a button can call, with its argument (the pressed button's
// object, or another object the scene names; may be null).
using CommandFn = std::function<void(Controller&, SceneObject* argument)>;

struct ControllerType {
    std::string name;
    std::function<std::unique_ptr<Controller>()> create;
    std::vector<FieldSpec> fields;
    std::map<std::string, CommandFn, std::less<>> commands;

    const FieldSpec* FindField(std::string_view field) const;
    const CommandFn* FindCommand(std::string_view command) const;

    template <class C>
    class Builder {
    public:
        explicit Builder(ControllerType& type) : type_(type) {}

        template <class T>
        Builder& Field(std::string name, T C::*member) {
            type_.fields.push_back({std::move(name), FieldKindOf<T>::kind,
                                    [member](Controller& c, const FieldValue& v) {
                                        static_cast<C&>(c).*member = std::get<T>(v);
                                    }});
            return *this;
        }
        Builder& Command(std::string name, void (C::*method)()) {
            type_.commands[std::move(name)] = [method](Controller& c, SceneObject*) {
                (static_cast<C&>(c).*method)();
            };
            return *this;
        }
        Builder& Command(std::string name, void (C::*method)(SceneObject*)) {
            type_.commands[std::move(name)] = [method](Controller& c, SceneObject* argument) {
                (static_cast<C&>(c).*method)(argument);
            };
            return *this;
        }

    private:
        ControllerType& type_;
    };
};

class ControllerRegistry {
public:
    template <class C>
    void Register(std::string name, const std::function<void(ControllerType::Builder<C>&)>& describe = {}) {
        ControllerType type;
        type.name = name;
        type.create = [] { return std::make_unique<C>(); };
        ControllerType::Builder<C> builder(type);
        if (describe) describe(builder);
        types_[std::move(name)] = std::move(type);
    }

    const ControllerType* Find(std::string_view name) const;

private:
    std::map<std::string, ControllerType, std::less<>> types_;
};

}  // namespace meadow
