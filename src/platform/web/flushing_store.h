#pragma once
// The progress store of the browser build. The store writes its file into
// the browser's in-memory file system; only a copy into IndexedDB keeps it
// when the tab closes. This store hands every call to the real one and, after
// each commit that succeeded, asks for that copy at once, so a child's coins
// are never only in memory for longer than the copy takes.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/store/settings_store.h"

namespace meadow {

class FlushingStore : public SettingsStore {
public:
    FlushingStore(std::unique_ptr<SettingsStore> store, std::function<void()> flush);

    int GetInt(std::string_view key, int default_value) const override;
    int GetIntWithin(std::string_view key, int default_value, ValueRange range) override;
    void SetInt(std::string_view key, int value) override;
    bool Commit() override;
    bool HasUnsavedChanges() const override;
    bool HasKey(std::string_view key) const override;
    bool KeepCopyAside() override;

private:
    std::unique_ptr<SettingsStore> store_;
    std::function<void()> flush_;
};

}  // namespace meadow
