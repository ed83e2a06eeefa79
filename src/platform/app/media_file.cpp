#include "platform/app/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

namespace meadow {
namespace {

// An open file, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Said from worker threads too, so not through strerror's shared buffer.
std::string SystemError() { return std::generic_category().message(errno); }

// What stands in the file's place, for the log line.
std::string NotRegular(mode_t mode) {
    const char* what = S_ISFIFO(mode)  ? "a pipe"
                       : S_ISCHR(mode) ? "a device"
                       : S_ISBLK(mode) ? "a disk device"
                       : S_ISDIR(mode) ? "a folder"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "something";
    return std::string(what) + ", not a regular file";
}

std::string Mebibytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", bytes / static_cast<double>(kMebibyte));
    return text;
}

std::string TooLarge(double bytes, std::size_t most_bytes) {
    return Mebibytes(bytes) + ", more than the " + Mebibytes(static_cast<double>(most_bytes)) +
           " such a file may have";
}

// The opened file, once it is known to be a regular file of at most
// `most_bytes`; `size` is its size then.
Descriptor OpenRegularFile(const std::filesystem::path& file, std::size_t most_bytes, std::size_t& size,
                           std::string& why) {
    // Looked at before it is opened: opening some devices already does
    // something.
    struct stat named {};
    if (::stat(file.c_str(), &named) != 0) {
        why = SystemError();
        return Descriptor();
    }
    if (!S_ISREG(named.st_mode)) {
        why = NotRegular(named.st_mode);
        return Descriptor();
    }
    // Without waiting: a pipe swapped in meanwhile would block an ordinary
    // open until someone wrote to it.
    Descriptor opened(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!opened) {
        why = SystemError();
        return Descriptor();
    }
    struct stat held {};
    if (::fstat(opened.get(), &held) != 0) {
        why = SystemError();
        return Descriptor();
    }
    if (!S_ISREG(held.st_mode)) {
        why = NotRegular(held.st_mode);
        return Descriptor();
    }
    if (static_cast<std::uintmax_t>(held.st_size) > most_bytes) {
        why = TooLarge(static_cast<double>(held.st_size), most_bytes);
        return Descriptor();
    }
    // A regular file never blocks, so it is read the plain way from here.
    const int flags = ::fcntl(opened.get(), F_GETFL);
    if (flags >= 0) ::fcntl(opened.get(), F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<std::size_t>(held.st_size);
    return opened;
}

}  // namespace

std::optional<MediaBytes> ReadMediaFile(const std::filesystem::path& file, std::size_t most_bytes, std::string& why) {
    std::size_t size = 0;
    const Descriptor opened = OpenRegularFile(file, most_bytes, size, why);
    if (!opened) return std::nullopt;
    // Read to its end, not just its size: a file that grows while it is read
    // still stops at the limit.
    constexpr std::size_t kStep = 64 * 1024;
    MediaBytes bytes;
    bytes.reserve(size + kStep);
    while (true) {
        const std::size_t filled = bytes.size();
        bytes.resize(filled + kStep);
        const ssize_t got = ::read(opened.get(), bytes.data() + filled, kStep);
        bytes.resize(filled + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            why = SystemError();
            return std::nullopt;
        }
        if (got == 0) return bytes;
        if (bytes.size() > most_bytes) {
            why = TooLarge(static_cast<double>(bytes.size()), most_bytes);
            return std::nullopt;
        }
    }
}

std::FILE* OpenMediaFileStream(const std::filesystem::path& file, std::size_t most_bytes, std::string& why) {
    std::size_t size = 0;
    Descriptor opened = OpenRegularFile(file, most_bytes, size, why);
    if (!opened) return nullptr;
    std::FILE* stream = ::fdopen(opened.get(), "rb");
    if (!stream) {
        why = SystemError();
        return nullptr;
    }
    opened.release();  // the stream closes it now
    return stream;
}

}  // namespace meadow
