#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace meadow {

namespace {

// What stands at the name may change while we look (another copy making the
// file at the same moment); a few rounds settle it.
constexpr int kRounds = 4;

std::string SystemMessage(int error) { return std::system_category().message(error); }

}  // namespace

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Outcome FolderLock::Take(const std::filesystem::path& file, std::string& error) {
    if (held()) return Outcome::Taken;
    for (int round = 0; round < kRounds; ++round) {
        // Kept out of any program the game starts (the browser for the
        // game's page), which would otherwise hold the lock after the game.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat opened {};
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int failure = errno;
                ::close(fd);
                if (failure == EWOULDBLOCK) return Outcome::HeldByAnotherCopy;
                if (failure == EINTR) continue;
                error = SystemMessage(failure);
                return Outcome::Failed;
            }
            // Locked; it counts only if it is still the file of that name.
            struct stat named {};
            if (::lstat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
                fd_ = fd;
                return Outcome::Taken;
            }
            ::close(fd);
            continue;
        }
        const int failure = fd < 0 ? errno : 0;
        if (fd >= 0) ::close(fd);
        // A link (ELOOP), a pipe, a device or a second name of some other
        // file stands at the lock's name: none of them is ours to use, and
        // the name is, so it goes and a file of our own is made.
        if (fd < 0 && failure != ELOOP) {
            error = SystemMessage(failure);
            return Outcome::Failed;
        }
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
            error = "cannot remove what stands at its name (" + SystemMessage(errno) + ")";
            return Outcome::Failed;
        }
    }
    error = "what stands at its name kept changing";
    return Outcome::Failed;
}

}  // namespace meadow
