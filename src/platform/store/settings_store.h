#pragma once
// Where the game keeps what must outlive a run: the child's coins and the
// level reached in each difficulty. Values change in memory with SetInt and
// reach the disk only on Commit, so the game decides when a save happens
// (after a round, not every frame).

#include <algorithm>
#include <climits>
#include <string_view>

namespace meadow {

static_assert(sizeof(int) * CHAR_BIT == 32, "saved values are 32-bit signed integers");

// Keys are plain names such as "coins" or "level.easy", so the saved file stays
// readable and a key can never break the line format.
inline bool IsValidSettingsKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

// The values a stored number may take to be of use, both ends included.
struct ValueRange {
    int lowest = 0;
    int highest = 0;
    bool Contains(int value) const { return lowest <= value && value <= highest; }
};

// How the save begun last stands.
enum class SaveState { Saved, Writing, Failed };

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(std::string_view key, int default_value) const = 0;
    // Like GetInt, for a value the game can only use within `range` (a
    // count it adds to must not be able to overflow). A stored value outside
    // is dropped and the default comes back, so the bad value is never
    // saved again; a file store says so and keeps the file it came from.
    virtual int GetIntWithin(std::string_view key, int default_value, ValueRange range) = 0;
    // Changes the value in memory only. A key that is not a valid name is
    // refused, so it can neither be read back nor saved.
    virtual void SetInt(std::string_view key, int value) = 0;
    // Saves everything set so far; false (after logging) when that failed.
    // A save still on its way to the disk is waited for first.
    virtual bool Commit() = 0;
    // Starts saving everything set so far. A store that can write in the
    // background returns Writing at once (HasUnsavedChanges stays true until
    // the disk has it); any other saves in the call.
    virtual SaveState BeginCommit() { return Commit() ? SaveState::Saved : SaveState::Failed; }
    // Asked after BeginCommit said Writing: Writing until the disk has taken
    // the save or turned it down (logged), then Saved or Failed, once.
    virtual SaveState CommitProgress() { return SaveState::Saved; }
    // Values set since the last commit that reached the disk.
    virtual bool HasUnsavedChanges() const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // Keeps what was last saved as a numbered copy beside it, before a
    // grown-up starts the game again from nothing, so a reset pressed by
    // mistake can be undone by hand. False (after logging) when it could not.
    virtual bool KeepCopyAside() = 0;
};

}  // namespace meadow
