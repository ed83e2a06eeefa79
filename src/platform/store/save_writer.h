#pragma once
// The disk's part of a save: the new file's bytes written to a temporary
// file of their own, synced, renamed over the progress file, and the folder
// synced so the rename lasts a power cut. The syncs wait for the disk,
// which under load takes a tenth of a second and more, so a store may hand
// them to a SaveWriter, a thread of its own, and go on drawing frames.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace meadow {

struct SaveJob {
    std::filesystem::path folder;
    std::filesystem::path temp;
    std::filesystem::path target;
    std::string content;
    // Which of the store's changes the content holds.
    std::uint64_t generation = 0;
};

struct SaveOutcome {
    std::uint64_t generation = 0;
    // Empty when the save reached the disk; otherwise a short name of the
    // failure (the same failure is logged once) and what to log.
    std::string failure_kind;
    std::string message;
    // The progress file now holds the content, even if a later step failed.
    bool replaced = false;
    bool ok() const { return failure_kind.empty(); }
};

// The disk work of one save; a store is given another for tests.
using SaveWrite = std::function<SaveOutcome(const SaveJob&)>;

// Writes, syncs and renames as above, leaving no temporary file on failure.
SaveOutcome WriteSaveToDisk(const SaveJob& job);

// Writes all of `bytes` to `fd`; 0 or the error.
int WriteAllBytes(int fd, std::string_view bytes);

// Runs one save at a time on a thread of its own. It knows nothing of the
// store: it takes a job, and hands back what became of it.
class SaveWriter {
public:
    explicit SaveWriter(SaveWrite write);
    // Waits for a save under way, but no longer than kLongestWaitOnClose;
    // one still stuck at the disk then is left to finish on its own (a save
    // cut off leaves the file it was to replace).
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    static constexpr std::chrono::seconds kLongestWaitOnClose{2};

    // Only while idle: a store starts the next save once it has the outcome
    // of the last.
    void Start(SaveJob job);
    // A save is under way, or its outcome is not taken yet.
    bool busy() const;
    // The outcome of the save started last, once it is done; taken once.
    std::optional<SaveOutcome> TakeOutcome();
    // As TakeOutcome, waiting up to `longest` for the save to finish.
    std::optional<SaveOutcome> WaitForOutcome(std::chrono::milliseconds longest);

private:
    // Shared with the thread, so a thread left stuck at the disk never
    // touches a writer that is gone.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<SaveJob> job;
        std::optional<SaveOutcome> outcome;
        bool writing = false;
        bool closing = false;
    };
    static void Work(std::shared_ptr<Shared> shared, SaveWrite write);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace meadow
