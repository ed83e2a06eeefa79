#pragma once
// The child's progress on disk: a small text file of key=value lines in the
// game's data folder. Losing it is the worst thing the game can do, so the
// file is read once, never overwritten in place (a save writes a new file and
// renames it over the old one), and a file that does not read cleanly is moved
// aside rather than replaced; what did read cleanly is written back at once,
// so a run that ends before its first save still finds it.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/app/log.h"
#include "platform/store/settings_store.h"

namespace meadow {

class FileStore : public SettingsStore {
public:
    static constexpr std::string_view kDefaultFileName = "progress.txt";
    // Anything larger is not a progress file of ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // Reads <folder>/<file_name> now; the folder is created on the first Commit.
    // A damaged file is moved aside and the values that read cleanly are
    // saved in its place straight away.
    FileStore(std::filesystem::path folder, Log& log);
    FileStore(std::filesystem::path folder, std::string file_name, Log& log);
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    int GetInt(std::string_view key, int default_value) const override;
    // A value outside the range is logged and dropped, and the file is saved
    // again without it at once; the file it was read from is kept aside as
    // damaged.
    int GetIntWithin(std::string_view key, int default_value, ValueRange range) override;
    void SetInt(std::string_view key, int value) override;
    bool Commit() override;
    bool HasUnsavedChanges() const override { return unsaved_; }
    bool HasKey(std::string_view key) const override;

    std::filesystem::path file_path() const { return folder_ / file_name_; }

private:
    void Load();
    // A save cut off by the end of the process leaves its temporary file.
    void RemoveUnfinishedSave();
    // Empty on success, otherwise why the damaged file could not be moved.
    std::string MoveDamagedFileAside();
    std::filesystem::path temp_path() const { return folder_ / ("." + file_name_ + ".tmp"); }
    std::string Render() const;
    bool WriteAtomically(const std::string& content);
    // Logs a failed save unless the same failure was just logged.
    bool Fail(const std::string& kind, const std::string& message);

    std::filesystem::path folder_;
    std::string file_name_;
    Log& log_;
    std::map<std::string, int, std::less<>> values_;
    bool unsaved_ = true;
    bool damaged_file_in_place_ = false;
    // The file on disk is still the clean one read at the start.
    bool file_as_read_in_place_ = false;
    std::string last_failure_;
};

}  // namespace meadow
