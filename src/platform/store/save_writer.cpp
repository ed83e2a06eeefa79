/*
 * Puts a save on disk, with a worker thread that takes jobs from a one-place slot. Start fills the
 * slot, Work empties it and runs the write with the mutex released, and the outcome waits there
 * until TakeOutcome or WaitForOutcome collects it. Both threads share one block guarded by its
 * mutex, and one condition variable wakes either side. An outcome must be collected before the
 * next Start, which discards it.
 */
#include "platform/store/save_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/app/log_text.h"

namespace meadow {
namespace fs = std::filesystem;

namespace {

std::string SystemMessage(int error) { return std::system_category().message(error); }

std::string QuotedPath(const fs::path& path) { return Quoted(path.string()); }

SaveOutcome Failed(const SaveJob& job, std::string kind, std::string message, bool replaced = false) {
    return {job.generation, std::move(kind), std::move(message), replaced};
}

}  // namespace

int WriteAllBytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take only part of the bytes: if 4 of 10 go out, the next round offers the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

SaveOutcome WriteSaveToDisk(const SaveJob& job) {
    // Whatever stands at the name is not followed: it goes (a link, a save
    // of a long-gone process of the same number), and the file is made anew.
    ::unlink(job.temp.c_str());
    const int fd = ::open(job.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Copied at once, because building the message below makes calls that may change errno.
        const int error = errno;
        return Failed(job, "open-temp:" + std::to_string(error),
                      "cannot save progress: cannot create " + QuotedPath(job.temp) + ": " + SystemMessage(error));
    }

    // From here on the temporary file is ours and must not outlive a failure.
    std::string step;
    int error = WriteAllBytes(fd, job.content);
    if (error != 0) {
        step = "write";
    } else if (::fsync(fd) != 0) {
        step = "sync";
        error = errno;
    }
    // The descriptor is closed even after a failed write or sync, but the first failure keeps its
    // name and error number.
    if (::close(fd) != 0 && step.empty()) {
        step = "close";
        error = errno;
    }
    if (!step.empty()) {
        ::unlink(job.temp.c_str());
        // The error number is part of the kind, so a write failing with error 28 gives
        // "write-temp:28" and differs from one failing for another reason.
        return Failed(job, step + "-temp:" + std::to_string(error),
                      "cannot save progress: " + step + " of " + QuotedPath(job.temp) +
                          " failed: " + SystemMessage(error));
    }

    // A link at the progress file's name is replaced, not written through.
    if (std::rename(job.temp.c_str(), job.target.c_str()) != 0) {
        error = errno;
        ::unlink(job.temp.c_str());
        return Failed(job, "replace:" + std::to_string(error),
                      "cannot save progress: cannot replace " + QuotedPath(job.target) + ": " + SystemMessage(error));
    }

    // The rename itself only lasts a power cut once the folder is synced.
    const int folder = ::open(job.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) {
        error = errno;
        if (folder >= 0) ::close(folder);
        // The rename has already happened, so this failure reports `replaced` as true: the target
        // holds the new content.
        return Failed(job, "sync-folder:" + std::to_string(error),
                      "progress written to " + QuotedPath(job.target) + " but syncing folder " +
                          QuotedPath(job.folder) + " failed: " + SystemMessage(error),
                      true);
    }
    ::close(folder);
    return {job.generation, {}, {}, true};
}

// The thread gets its own shared_ptr to the block, which keeps the block alive if the destructor
// detaches the thread.
SaveWriter::SaveWriter(SaveWrite write)
    : shared_(std::make_shared<Shared>()), thread_(Work, shared_, std::move(write)) {}

SaveWriter::~SaveWriter() {
    std::unique_lock lock(shared_->mutex);
    shared_->closing = true;
    shared_->changed.notify_all();
    const bool idle = shared_->changed.wait_for(lock, kLongestWaitOnClose, [this] { return !shared_->writing; });
    // Work needs the mutex to wake and return, so joining with it still held would deadlock.
    lock.unlock();
    if (idle)
        thread_.join();
    else
        thread_.detach();
}

void SaveWriter::Work(std::shared_ptr<Shared> shared, SaveWrite write) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        shared->changed.wait(lock, [&] { return shared->job || shared->closing; });
        // A waiting job is taken even when closing is set, so a save started just before the
        // destructor is still written.
        if (!shared->job) return;
        SaveJob job = std::move(*shared->job);
        shared->job.reset();
        // Unlocked during the disk work, so busy and TakeOutcome need not wait for the disk.
        lock.unlock();
        SaveOutcome outcome = write(job);
        lock.lock();
        shared->outcome = std::move(outcome);
        shared->writing = false;
        shared->changed.notify_all();
    }
}

void SaveWriter::Start(SaveJob job) {
    std::lock_guard lock(shared_->mutex);
    shared_->job = std::move(job);
    shared_->outcome.reset();
    // Set here and not by the thread, so a wait that begins before the thread wakes does not take
    // the writer for idle.
    shared_->writing = true;
    shared_->changed.notify_all();
}

bool SaveWriter::busy() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->writing || shared_->outcome.has_value();
}

std::optional<SaveOutcome> SaveWriter::TakeOutcome() { return WaitForOutcome(std::chrono::milliseconds(0)); }

std::optional<SaveOutcome> SaveWriter::WaitForOutcome(std::chrono::milliseconds longest) {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait_for(lock, longest, [this] { return !shared_->writing; });
    std::optional<SaveOutcome> outcome = std::move(shared_->outcome);
    // A moved-from optional still counts as holding a value, so without the reset busy would stay
    // true.
    shared_->outcome.reset();
    return outcome;
}

}  // namespace meadow
