#pragma once
// Whether a picture file can be shown, told from its bytes alone and so the
// same on every backend, the headless run too. The game's pictures are PNG
// files: one that is missing, cut short, damaged on the way, or not a PNG
// at all would decode to nothing in the window. The file's structure is
// checked (the signature, a sound header, every chunk whole and, for those
// a decoder cannot do without, its check sum right, picture data, the end
// marker, a size the window can decode); the pixels themselves are not
// unpacked. A flaw a decoder may pass over, such as a missing end marker, is
// refused all the same: a card is better dealt another picture than a
// doubtful one.

#include <string>

namespace meadow {

// True when `file` holds a whole PNG picture; otherwise `why` says what is
// wrong, as the end of a sentence naming the file ("is cut short").
bool IsWholePictureFile(const std::string& file, std::string& why);

}  // namespace meadow
