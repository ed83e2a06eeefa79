/*
 * Replaces label texts in place, with the current text as the lookup key.
 */
#include "platform/engine/texts.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace meadow {

Texts& Texts::Of(Engine& engine) { return engine.Service<Texts>(); }

void Texts::TranslateLabels(SceneObject& root) const {
    VisitTree(root, [this](SceneObject& o) {
        if (!o.text || o.text->text.empty()) return;
        // A text without an entry stays as it is.
        if (const std::string* translated = table_.Find(o.text->text)) o.text->text = *translated;
    });
}

}  // namespace meadow
