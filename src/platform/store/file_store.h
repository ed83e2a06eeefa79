#pragma once
// The child's progress on disk: a small text file of key=value lines in the
// game's data folder. Losing it is the worst thing the game can do, so the
// file is read once, never overwritten in place (a save writes a new file of
// its own and renames it over the old one), and a file that does not read
// cleanly is kept as a damaged copy before anything replaces it; what did
// read cleanly is written back at once, so a run that ends before its first
// save still finds it. At no moment is there no readable progress file.
//
// A store may write on a thread of its own (save_writer.h): the frame that
// asks for a save goes on at once, and the change counts as saved only once
// the disk has it.
//
// One copy of the game at a time uses a folder (folder_lock.h): a store
// opened on a folder another copy holds neither reads nor writes it.
// Nothing the store makes or replaces in the folder is ever reached through
// a link planted at its name.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app/log.h"
#include "platform/store/folder_lock.h"
#include "platform/store/save_writer.h"
#include "platform/store/settings_store.h"

namespace meadow {

class FileStore : public SettingsStore {
public:
    static constexpr std::string_view kDefaultFileName = "progress.txt";
    // Anything larger is not a progress file of ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // Takes the folder for this copy of the game (making it if need be) and
    // reads <folder>/<file_name>. A damaged file is kept as
    // <file_name>.damaged-N and the values that read cleanly are saved in
    // its place straight away. Without the file, the newest damaged copy is
    // read in its place, for what reads cleanly in it.
    enum class Saving { InTheCall, OnWriterThread };

    FileStore(std::filesystem::path folder, Log& log, Saving saving = Saving::InTheCall);
    // `write` does the disk's part of every save (tests give a slow or a
    // failing one).
    FileStore(std::filesystem::path folder, std::string file_name, Log& log, Saving saving = Saving::InTheCall,
              SaveWrite write = WriteSaveToDisk);
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    int GetInt(std::string_view key, int default_value) const override;
    // A value outside the range is logged and dropped, and the file is saved
    // again without it at once; the file it was read from is kept aside as
    // damaged.
    int GetIntWithin(std::string_view key, int default_value, ValueRange range) override;
    void SetInt(std::string_view key, int value) override;
    // Waits for a save on its way, and then for this one, each no longer
    // than kLongestWait: the quit and going to the background must end.
    bool Commit() override;
    SaveState BeginCommit() override;
    SaveState CommitProgress() override;
    bool HasUnsavedChanges() const override { return landed_ != changes_; }
    bool HasKey(std::string_view key) const override;
    // As <file_name>.before-reset-N, the lowest number free.
    bool KeepCopyAside() override;

    static constexpr std::chrono::milliseconds kLongestWait{2000};

    // Another copy of the game held the folder when this store opened it:
    // nothing was read, and nothing is ever saved.
    bool held_by_another_copy() const { return held_by_another_copy_; }
    std::filesystem::path file_path() const { return folder_ / file_name_; }

private:
    void Load();
    // Takes the folder's lock, unless another copy holds it (false). Where
    // the folder cannot hold a lock (it cannot be written, or its file
    // system has no locks) the store goes on without, and tries again at
    // the next save.
    bool TakeFolder();
    // Saves cut off by the end of a process leave their temporary files.
    void RemoveUnfinishedSaves();
    // Keeps the damaged file's bytes as the next damaged copy, leaving the
    // file itself in place. Empty on success, otherwise why it could not.
    std::string KeepDamagedCopy();
    // The damaged copy with the highest number that is a plain file; empty
    // when there is none.
    std::filesystem::path NewestDamagedCopy() const;
    std::filesystem::path damaged_path(int copy) const;
    std::filesystem::path lock_path() const { return folder_ / ("." + file_name_ + ".lock"); }
    std::string temp_prefix() const { return "." + file_name_ + ".tmp"; }
    std::string Render() const;
    // Takes in what became of a save: what the disk now holds, or why not.
    void TakeIn(const SaveOutcome& outcome);
    // Waits for a save under way (up to kLongestWait); false if it is still
    // not done.
    bool FinishWriting();
    SaveState Refuse(const std::string& kind, const std::string& message);
    // Logs a failed save unless the same failure was just logged.
    bool Fail(const std::string& kind, const std::string& message);

    std::filesystem::path folder_;
    std::string file_name_;
    Log& log_;
    FolderLock lock_;
    bool held_by_another_copy_ = false;
    bool lock_failure_said_ = false;
    // Numbers this process's temporary files: every save writes its own.
    int saves_begun_ = 0;
    std::map<std::string, int, std::less<>> values_;
    // Counts the changes to the values; `landed_` is the count the disk holds.
    std::uint64_t changes_ = 1;
    std::uint64_t landed_ = 0;
    SaveState last_state_ = SaveState::Saved;
    SaveWrite write_;
    bool damaged_file_in_place_ = false;
    // The file on disk is still the clean one read at the start.
    bool file_as_read_in_place_ = false;
    std::string last_failure_;
    // Last, so a save under way is done with before the folder is let go.
    std::unique_ptr<SaveWriter> writer_;
};

}  // namespace meadow
