#pragma once
// The words of the chosen language for one engine: the table every shown
// text is looked up in. Scene labels are written in English and put into
// the chosen language as their scene is installed; code that writes a text
// asks `Tr` (see Controller::Tr).

#include <span>
#include <string>
#include <string_view>

#include "platform/app/text_table.h"

namespace meadow {

class Engine;
class SceneObject;

class Texts {
public:
    explicit Texts(Engine&) {}
    static Texts& Of(Engine& engine);

    TextTable& table() { return table_; }
    const TextTable& table() const { return table_; }

    std::string Tr(std::string_view english, std::span<const std::string> values = {}) const {
        return table_.Translate(english, values);
    }
    template <class... Values>
    std::string Tr(std::string_view english, const Values&... values) const {
        const std::string filled[] = {std::string(), PlaceText(values)...};
        return table_.Translate(english, std::span<const std::string>(filled).subspan(1));
    }

    // Every label of the tree, from its English text to the chosen language.
    void TranslateLabels(SceneObject& root) const;

private:
    TextTable table_;
};

}  // namespace meadow
