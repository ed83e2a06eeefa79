#pragma once
// Whether a picture can be shown, asked before the game puts a picture
// where a child must see it (the face or the back of a card): one that
// cannot be shown would leave an empty space that still takes taps. The
// host gives the rule that reads a picture's file, the same one for the
// window and the headless run, so both deal the same boards; each file is
// read once per run. Without a rule (an engine in a test that draws
// nothing) every picture there is counts as shown.

#include <functional>
#include <map>
#include <string>

#include "platform/app/log.h"
#include "platform/scene/components.h"

namespace meadow {

class Engine;

class PictureCheck {
public:
    // Whether the file holds a picture that can be shown; when not, `why`
    // says what is wrong with it.
    using FileRule = std::function<bool(const std::string& file, std::string& why)>;

    // One per engine: PictureCheck::Of(engine).
    explicit PictureCheck(Engine& engine);
    static PictureCheck& Of(Engine& engine);

    void set_file_rule(FileRule rule);

    // False for no picture at all (one missing from the media catalogue),
    // and for one whose file the rule refuses; that is logged once per
    // file, naming the picture and the file.
    bool CanShow(const PictureRef& picture);

private:
    Log& log_;
    FileRule rule_;
    std::map<std::string, bool, std::less<>> checked_files_;
};

}  // namespace meadow
