#include "bonus/sticker_progress.h"

#include <charconv>

namespace meadow {

namespace {

bool InSecondSet(int sticker_index) { return sticker_index >= kStickerSetSize; }

void EmptyCupboard() { Config::StickerStatus.fill(false); }

}  // namespace

void BeginBonusVisit() {
    // A look outside 0..2 (the -1 before the first visit) becomes the first.
    Config::EggsIndex += 1;
    if (Config::EggsIndex >= kEggLooks || Config::EggsIndex < 0) Config::EggsIndex = 0;

    if (Config::StickerIndex == kStickerSetSize) EmptyCupboard();
    // The game never writes a count beyond the cycle; one that got there
    // anyway starts the cycle over rather than offer a sticker that is not.
    if (Config::StickerIndex >= kStickerCycle || Config::StickerIndex < 0) {
        Config::StickerIndex = 0;
        EmptyCupboard();
    }
}

std::optional<int> SlotNumberOf(std::string_view picture_name) {
    int number = 0;
    const char* first = picture_name.data();
    const char* last = first + picture_name.size();
    const auto [end, error] = std::from_chars(first, last, number);
    if (picture_name.empty() || error != std::errc() || end != last) return std::nullopt;
    if (number < 1 || number > kStickerCycle) return std::nullopt;
    return number;
}

std::optional<int> FlagOfSlot(int slot_number, int sticker_index) {
    const int flag = InSecondSet(sticker_index) ? slot_number - kStickerSetSize - 1 : slot_number - 1;
    if (flag < 0 || flag >= kStickerSetSize) return std::nullopt;
    return flag;
}

int ShownEntryOfFlag(int flag, int sticker_index) {
    return sticker_index > kStickerSetSize ? flag + kStickerSetSize : flag;
}

int SlotEntryOfFlag(int flag, int sticker_index) {
    return InSecondSet(sticker_index) ? flag + kStickerSetSize : flag;
}

}  // namespace meadow
