#include "platform/web/flushing_store.h"

#include <utility>

namespace meadow {

FlushingStore::FlushingStore(std::unique_ptr<SettingsStore> store, std::function<void()> flush)
    : store_(std::move(store)), flush_(std::move(flush)) {}

int FlushingStore::GetInt(std::string_view key, int default_value) const {
    return store_->GetInt(key, default_value);
}

// A value out of range makes the store set its file aside and write the
// clean values at once: that write is copied too.
int FlushingStore::GetIntWithin(std::string_view key, int default_value, ValueRange range) {
    const int value = store_->GetIntWithin(key, default_value, range);
    if (flush_) flush_();
    return value;
}

void FlushingStore::SetInt(std::string_view key, int value) { store_->SetInt(key, value); }

bool FlushingStore::Commit() {
    if (!store_->Commit()) return false;
    if (flush_) flush_();
    return true;
}

bool FlushingStore::HasUnsavedChanges() const { return store_->HasUnsavedChanges(); }

bool FlushingStore::HasKey(std::string_view key) const { return store_->HasKey(key); }

// The copy is a file like the progress, so it reaches the browser's store too.
bool FlushingStore::KeepCopyAside() {
    if (!store_->KeepCopyAside()) return false;
    flush_();
    return true;
}

}  // namespace meadow
