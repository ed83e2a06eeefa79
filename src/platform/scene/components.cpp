/*
 * Compares pictures by their names and gives an image's picture name.
 */
#include "platform/scene/components.h"

#include <algorithm>

namespace meadow {

bool LookAlike(const Picture& a, const Picture& b) {
    auto names = [](const Picture& picture, const Picture& other) {
        return std::find(picture.look_alikes.begin(), picture.look_alikes.end(), other.name) !=
               picture.look_alikes.end();
    };
    return names(a, b) || names(b, a);
}

const std::string& Image::picture_name() const {
    // The caller gets a reference, so the empty name must outlive the call.
    static const std::string kNone;
    return picture ? picture->name : kNone;
}

}  // namespace meadow
