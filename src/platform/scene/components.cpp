#include "platform/scene/components.h"

namespace meadow {

const std::string& Image::picture_name() const {
    static const std::string kNone;
    return picture ? picture->name : kNone;
}

}  // namespace meadow
