#pragma once
// One copy of the game at a time on a data folder. A child who double-clicks
// the menu entry starts two; if both saved, each would put its own progress
// over the other's. The copy that opens the folder first holds a lock on a
// small file in it for as long as it runs; the system lets go of it when the
// process ends in any way, so a game that was killed never keeps the next
// one out.

#include <filesystem>
#include <string>

namespace meadow {

class FolderLock {
public:
    enum class Outcome {
        Taken,
        HeldByAnotherCopy,
        // The file could not be made or locked (a folder we cannot write,
        // a file system without locks); `error` says why.
        Failed,
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock on `file` without waiting, making the file if needed
    // (never through a link planted at its name). Taking it again while
    // held does nothing.
    Outcome Take(const std::filesystem::path& file, std::string& error);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace meadow
