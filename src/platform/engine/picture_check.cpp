/*
 * Answers from a cache keyed by file, asking the rule only for a file not yet seen under it.
 */
#include "platform/engine/picture_check.h"

#include <utility>

#include "platform/app/log_text.h"
#include "platform/engine/engine.h"

namespace meadow {

PictureCheck::PictureCheck(Engine& engine) : log_(engine.log()) {}

PictureCheck& PictureCheck::Of(Engine& engine) { return engine.Service<PictureCheck>(); }

void PictureCheck::set_file_rule(FileRule rule) {
    rule_ = std::move(rule);
    // Verdicts of the former rule must not answer for the new one.
    checked_files_.clear();
}

bool PictureCheck::CanShow(const PictureRef& picture) {
    if (!picture) return false;
    if (!rule_) return true;
    // Two pictures sharing a file share one verdict, and a refusal is logged under the first one's
    // name.
    if (auto known = checked_files_.find(picture->file); known != checked_files_.end()) return known->second;
    std::string why;
    const bool shown = rule_(picture->file, why);
    if (!shown)
        log_.Warning("picture " + Quoted(picture->name) + " cannot be shown: " + Quoted(picture->file) + " " + why +
                     "; it is left out wherever a child must see it");
    checked_files_.emplace(picture->file, shown);
    return shown;
}

}  // namespace meadow
