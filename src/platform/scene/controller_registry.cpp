/*
 * Looks up controller types, and each type's fields and commands, by name; an unknown name gives
 * null. The pointers returned reach into the containers themselves, so they hold only while the
 * entry stays in place.
 */
#include "platform/scene/controller_registry.h"

namespace meadow {

std::string_view ToString(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "integer";
        case FieldKind::Float: return "number";
        case FieldKind::Bool: return "flag";
        case FieldKind::Text: return "text";
        case FieldKind::Vector: return "vector";
        case FieldKind::Color: return "color";
        case FieldKind::Object: return "object";
        case FieldKind::ObjectList: return "list of objects";
        case FieldKind::Picture: return "picture";
        case FieldKind::PictureList: return "list of pictures";
        case FieldKind::Clip: return "clip";
        case FieldKind::ClipList: return "list of clips";
        case FieldKind::Source: return "audio source";
        case FieldKind::Template: return "template";
        case FieldKind::TemplateList: return "list of templates";
    }
    // Reached only by a value outside the enumeration, as each FieldKind has its case above.
    return "?";
}

const FieldSpec* ControllerType::FindField(std::string_view field) const {
    // Searched in order of registration: of two fields with one name the first is found, while a
    // repeated command replaces the earlier one.
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const CommandFn* ControllerType::FindCommand(std::string_view command) const {
    auto it = commands.find(command);
    return it == commands.end() ? nullptr : &it->second;
}

const ControllerType* ControllerRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

}  // namespace meadow
