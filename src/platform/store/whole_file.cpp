/*
 * Replaces a small file in one step: the content goes to a temporary file in the same folder,
 * which is then renamed over the target. A failed write, close or rename removes the temporary
 * file and leaves the target as it was.
 */
#include "platform/store/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace meadow {

namespace {

std::string SystemMessage(int error) { return std::system_category().message(error); }

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view content, std::string& why) {
    std::error_code ec;
    // The error is not checked here: if the folder is still missing, the open below fails and
    // fills `why`.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp =
        file.parent_path() / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()));
    // Whatever stands at this process's own name goes, unfollowed.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = "cannot create " + temp.filename().string() + ": " + SystemMessage(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t got = ::write(fd, content.data() + written, content.size() - written);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            why = "cannot write " + temp.filename().string() + ": " + SystemMessage(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(got);
    }
    // A failed close ends the test before the rename, so doubtful content does not replace the old
    // file.
    if (::close(fd) != 0 || std::rename(temp.c_str(), file.c_str()) != 0) {
        why = "cannot replace " + file.filename().string() + ": " + SystemMessage(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace meadow
