#include "platform/store/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/app/log_text.h"

namespace meadow {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeaderLine = "# Memory Meadow progress";
// Enough for a child's whole life of damaged files; beyond this something
// else is wrong and we stop inventing names.
constexpr int kMaxAsideCopies = 999;

using Values = std::map<std::string, int, std::less<>>;

std::string SystemMessage(int error) { return std::system_category().message(error); }

std::string QuotedPath(const fs::path& path) { return Quoted(path.string()); }

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Returns what is wrong with the line, or nothing when it is fine (or is a
// comment or blank). A good line's value goes into `values`.
std::string ParseLine(std::string_view line, Values& values) {
    // Tolerate a file that went through an editor using Windows line ends.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (IsBlank(line) || line.starts_with('#')) return {};
    if (line.find('\0') != std::string_view::npos) return "contains NUL bytes (binary data)";

    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return "not a key=value line";
    const std::string_view key = line.substr(0, equals);
    const std::string_view text = line.substr(equals + 1);
    if (!IsValidSettingsKey(key)) return "not a valid key";

    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const std::string name(key);
    if (error == std::errc::result_out_of_range)
        return "value of " + Quoted(name) + " is out of range for a 32-bit integer";
    if (error != std::errc{} || end != text.data() + text.size())
        return "value of " + Quoted(name) + " is not a whole number";
    if (!values.try_emplace(name, value).second)
        return "key " + Quoted(name) + " appears again; keeping the first value";
    return {};
}

struct ParsedProgress {
    Values values;
    std::vector<std::string> problems;
};

bool IsHeader(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line == kHeaderLine;
}

ParsedProgress ParseProgress(std::string_view text) {
    ParsedProgress parsed;
    // Every save writes at least the header, so nothing at all means the
    // file was cut to nothing (a crash of the computer, a full disk).
    if (text.empty()) {
        parsed.problems.push_back("the file is empty");
        return parsed;
    }
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (lineNumber == 1 && !IsHeader(line))
            parsed.problems.push_back("line 1: not the header \"" + std::string(kHeaderLine) + "\"");
        // Every save ends its last line. One that stops short was cut off,
        // perhaps within its number ("35" cut to "3"), so it is not used.
        if (end == std::string_view::npos) {
            parsed.problems.push_back("line " + std::to_string(lineNumber) + ": cut short (no line end); not used");
            break;
        }
        if (std::string problem = ParseLine(line, parsed.values); !problem.empty())
            parsed.problems.push_back("line " + std::to_string(lineNumber) + ": " + problem);
    }
    return parsed;
}

// Reads up to `limit` bytes into `out`. Returns why reading failed, or
// nothing; what was read before a failure is kept.
std::string ReadAtMost(const fs::path& path, std::size_t limit, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemMessage(errno);
    out.resize(limit);
    std::size_t got = 0;
    std::string failure;
    while (got < limit) {
        const ssize_t n = ::read(fd, out.data() + got, limit - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            failure = SystemMessage(errno);
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return failure;
}

// Cuts a partly read file back to its last whole line.
void DropPartialLastLine(std::string& text) {
    const auto lastNewline = text.rfind('\n');
    text.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
}

// Like rename(), but never replaces a file already at `to`: an earlier
// damaged copy may be the only record of a child's progress.
int RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // This file system cannot refuse by itself, so look first.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

FileStore::FileStore(fs::path folder, Log& log)
    : FileStore(std::move(folder), std::string(kDefaultFileName), log) {}

FileStore::FileStore(fs::path folder, std::string file_name, Log& log)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)),
      file_name_(std::move(file_name)),
      log_(log) {
    if (!IsPlainFileName(file_name_)) {
        log_.Error("progress file name " + Quoted(file_name_) + " is not a plain file name; using " +
                   Quoted(kDefaultFileName));
        file_name_ = kDefaultFileName;
    }
    Load();
}

void FileStore::Load() {
    RemoveUnfinishedSave();
    const fs::path path = file_path();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        log_.Info("no saved progress at " + QuotedPath(path) + " yet; starting fresh");
        return;
    }
    if (ec) {
        log_.Error("cannot look at saved progress " + QuotedPath(path) + ": " + ec.message() + "; starting fresh");
        return;
    }
    if (fs::is_directory(status)) {
        log_.Warning("a folder stands where the progress file " + QuotedPath(path) +
                     " should be; starting fresh and leaving the folder alone");
        return;
    }
    if (!fs::is_regular_file(status)) {
        log_.Warning("saved progress " + QuotedPath(path) + " is not a regular file; starting fresh");
        return;
    }

    std::string text;
    std::vector<std::string> fileProblems;
    if (std::string failure = ReadAtMost(path, kMaxFileBytes + 1, text); !failure.empty()) {
        fileProblems.push_back("could not be read (" + failure + ")");
        DropPartialLastLine(text);
    }
    if (text.size() > kMaxFileBytes) {
        fileProblems.push_back("larger than 64 KiB");
        text.resize(kMaxFileBytes);
        DropPartialLastLine(text);
    }

    ParsedProgress parsed = ParseProgress(text);
    values_ = std::move(parsed.values);
    fileProblems.insert(fileProblems.end(), parsed.problems.begin(), parsed.problems.end());
    if (fileProblems.empty()) {
        unsaved_ = false;
        file_as_read_in_place_ = true;
        log_.Info("read " + std::to_string(values_.size()) + " saved values from " + QuotedPath(path));
        return;
    }

    std::string report = "saved progress " + QuotedPath(path) + " is damaged: " + fileProblems.front();
    if (fileProblems.size() > 1)
        report += " (and " + std::to_string(fileProblems.size() - 1) + " more problems)";
    report += "; keeping the " + std::to_string(values_.size()) + " values that read cleanly";
    log_.Warning(report);

    // The save moves the damaged file aside first; if that fails it says so
    // and saves nothing, and later saves stay quiet about the same failure.
    damaged_file_in_place_ = true;
    if (Commit())
        log_.Info("saved the " + std::to_string(values_.size()) + " values that read cleanly to " + QuotedPath(path));
}

void FileStore::RemoveUnfinishedSave() {
    // Only a plain file of that name can be ours; anything else is left be,
    // and a folder that cannot be written keeps it (it is never read).
    const fs::path temp = temp_path();
    struct stat leftover {};
    if (::lstat(temp.c_str(), &leftover) != 0 || !S_ISREG(leftover.st_mode)) return;
    if (::unlink(temp.c_str()) == 0)
        log_.Info("removed " + QuotedPath(temp) + ", a save cut off when the game last ended");
}

std::string FileStore::MoveDamagedFileAside() {
    const fs::path path = file_path();
    for (int copy = 1; copy <= kMaxAsideCopies; ++copy) {
        const fs::path aside = folder_ / (file_name_ + ".damaged-" + std::to_string(copy));
        const int error = RenameWithoutReplacing(path, aside);
        if (error == EEXIST) continue;
        if (error == ENOENT) {
            // Someone else already took it away; nothing is left to protect.
            damaged_file_in_place_ = false;
            file_as_read_in_place_ = false;
            return {};
        }
        if (error != 0) return SystemMessage(error);
        damaged_file_in_place_ = false;
        file_as_read_in_place_ = false;
        log_.Warning("kept the damaged progress file as " + QuotedPath(aside));
        return {};
    }
    return "there are already " + std::to_string(kMaxAsideCopies) + " damaged copies";
}

int FileStore::GetInt(std::string_view key, int default_value) const {
    auto found = values_.find(key);
    return found == values_.end() ? default_value : found->second;
}

int FileStore::GetIntWithin(std::string_view key, int default_value, ValueRange range) {
    auto found = values_.find(key);
    if (found == values_.end()) return default_value;
    if (range.Contains(found->second)) return found->second;

    log_.Warning("saved value " + found->first + "=" + std::to_string(found->second) + " is outside " +
                 std::to_string(range.lowest) + ".." + std::to_string(range.highest) + "; using " +
                 std::to_string(default_value) + " instead");
    values_.erase(found);
    unsaved_ = true;
    // The file as read is the only record of that value: it is kept aside,
    // and the file saved now no longer holds it.
    if (file_as_read_in_place_) damaged_file_in_place_ = true;
    Commit();
    return default_value;
}

void FileStore::SetInt(std::string_view key, int value) {
    if (!IsValidSettingsKey(key)) {
        log_.Warning("refusing to save a value under the invalid key " + Quoted(key));
        return;
    }
    auto found = values_.find(key);
    if (found != values_.end() && found->second == value) return;
    values_.insert_or_assign(std::string(key), value);
    unsaved_ = true;
}

bool FileStore::HasKey(std::string_view key) const { return values_.contains(key); }

bool FileStore::Commit() {
    // Nothing new since the last save; spare the disk an fsync.
    if (!unsaved_) return true;
    if (damaged_file_in_place_) {
        if (std::string failure = MoveDamagedFileAside(); !failure.empty())
            return Fail("move-aside:" + failure, "cannot save progress: damaged " + QuotedPath(file_path()) +
                                                     " could not be moved aside (" + failure +
                                                     "), and it is never saved over");
    }
    if (!WriteAtomically(Render())) return false;
    unsaved_ = false;
    if (!last_failure_.empty()) log_.Info("progress saved to " + QuotedPath(file_path()) + " again");
    last_failure_.clear();
    return true;
}

std::string FileStore::Render() const {
    std::string content(kHeaderLine);
    content += '\n';
    for (const auto& [key, value] : values_) content += key + "=" + std::to_string(value) + "\n";
    return content;
}

bool FileStore::WriteAtomically(const std::string& content) {
    const fs::path path = file_path();
    const fs::path temp = temp_path();

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        return Fail("create-folder:" + std::to_string(ec.value()),
                    "cannot save progress: cannot create folder " + QuotedPath(folder_) + ": " + ec.message());

    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        const int error = errno;
        return Fail("open-temp:" + std::to_string(error),
                    "cannot save progress: cannot create " + QuotedPath(temp) + ": " + SystemMessage(error));
    }

    // From here on the temporary file is ours and must not outlive a failure.
    std::string step;
    int error = 0;
    if (std::fwrite(content.data(), 1, content.size(), file) != content.size()) {
        step = "write";
        error = errno;
    } else if (std::fflush(file) != 0) {
        step = "flush";
        error = errno;
    } else if (::fsync(::fileno(file)) != 0) {
        step = "sync";
        error = errno;
    }
    if (std::fclose(file) != 0 && step.empty()) {
        step = "close";
        error = errno;
    }
    if (!step.empty()) {
        ::unlink(temp.c_str());
        return Fail(step + "-temp:" + std::to_string(error),
                    "cannot save progress: " + step + " of " + QuotedPath(temp) + " failed: " + SystemMessage(error));
    }

    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return Fail("replace:" + std::to_string(error), "cannot save progress: cannot replace " + QuotedPath(path) +
                                                            ": " + SystemMessage(error));
    }
    file_as_read_in_place_ = false;

    // The rename itself only lasts a power cut once the folder is synced.
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) {
        error = errno;
        if (folder >= 0) ::close(folder);
        return Fail("sync-folder:" + std::to_string(error), "progress written to " + QuotedPath(path) +
                                                                " but syncing folder " + QuotedPath(folder_) +
                                                                " failed: " + SystemMessage(error));
    }
    ::close(folder);
    return true;
}

bool FileStore::Fail(const std::string& kind, const std::string& message) {
    if (kind != last_failure_) log_.Error(message);
    last_failure_ = kind;
    return false;
}

}  // namespace meadow
