#pragma once
// A store that forgets everything when it goes away, for tests of game code
// that saves progress: it counts commits so a test can check when saving
// happens.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/settings_store.h"

namespace meadow {

class MemoryStore : public SettingsStore {
public:
    int GetInt(std::string_view key, int default_value) const override {
        auto found = values_.find(key);
        return found == values_.end() ? default_value : found->second;
    }

    int GetIntWithin(std::string_view key, int default_value, ValueRange range) override {
        auto found = values_.find(key);
        if (found == values_.end()) return default_value;
        if (range.Contains(found->second)) return found->second;
        values_.erase(found);
        return default_value;
    }

    // Refuses invalid keys just as the file store does, so game code tested
    // against this store behaves the same in the real game.
    void SetInt(std::string_view key, int value) override {
        if (!IsValidSettingsKey(key)) return;
        values_.insert_or_assign(std::string(key), value);
        unsaved_ = true;
    }

    bool Commit() override {
        ++commit_count_;
        unsaved_ = false;
        return true;
    }
    bool HasUnsavedChanges() const override { return unsaved_; }

    bool HasKey(std::string_view key) const override { return values_.contains(key); }

    // The values as they stood at each KeepCopyAside, oldest first.
    bool KeepCopyAside() override {
        copies_.push_back(values_);
        return true;
    }
    const std::vector<std::map<std::string, int, std::less<>>>& copies() const { return copies_; }

    int commit_count() const { return commit_count_; }

private:
    std::vector<std::map<std::string, int, std::less<>>> copies_;
    std::map<std::string, int, std::less<>> values_;
    int commit_count_ = 0;
    bool unsaved_ = false;
};

}  // namespace meadow
