#include "platform/store/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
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

// Copies the file's bytes to a new file `to` (never a name that already
// stands, never through a link); 0 or the error, leaving nothing behind.
int CopyToNewFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    std::vector<char> buffer(64 * 1024);
    while (error == 0) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) error = errno;
            continue;
        }
        error = WriteAllBytes(out, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (error == 0 && ::fsync(out) != 0) error = errno;
    if (::close(out) != 0 && error == 0) error = errno;
    ::close(in);
    if (error != 0) ::unlink(to.c_str());
    return error;
}

// A second name for the file's bytes, `to`, where no name stands yet. A
// file system without second names gets a copy.
int KeepUnderNewName(const fs::path& from, const fs::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS) return errno;
    return CopyToNewFile(from, to);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

}  // namespace

FileStore::FileStore(fs::path folder, Log& log, Saving saving)
    : FileStore(std::move(folder), std::string(kDefaultFileName), log, saving) {}

FileStore::FileStore(fs::path folder, std::string file_name, Log& log, Saving saving, SaveWrite write)
    : folder_(folder.empty() ? fs::path(".") : std::move(folder)),
      file_name_(std::move(file_name)),
      log_(log),
      write_(std::move(write)) {
    if (saving == Saving::OnWriterThread) writer_ = std::make_unique<SaveWriter>(write_);
    if (!IsPlainFileName(file_name_)) {
        log_.Error("progress file name " + Quoted(file_name_) + " is not a plain file name; using " +
                   Quoted(kDefaultFileName));
        file_name_ = kDefaultFileName;
    }
    Load();
}

void FileStore::Load() {
    if (!TakeFolder()) {
        held_by_another_copy_ = true;
        log_.Warning("another copy of the game is using the data folder " + QuotedPath(folder_) +
                     "; this copy leaves its progress alone");
        return;
    }
    const fs::path path = file_path();
    fs::path source = path;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        source = NewestDamagedCopy();
        if (source.empty()) {
            log_.Info("no saved progress at " + QuotedPath(path) + " yet; starting fresh");
            return;
        }
    } else if (ec) {
        log_.Error("cannot look at saved progress " + QuotedPath(path) + ": " + ec.message() + "; starting fresh");
        return;
    } else if (fs::is_directory(status)) {
        log_.Warning("a folder stands where the progress file " + QuotedPath(path) +
                     " should be; starting fresh and leaving the folder alone");
        return;
    } else if (!fs::is_regular_file(status)) {
        log_.Warning("saved progress " + QuotedPath(path) + " is not a regular file; starting fresh");
        return;
    }

    std::string text;
    std::vector<std::string> fileProblems;
    if (std::string failure = ReadAtMost(source, kMaxFileBytes + 1, text); !failure.empty()) {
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
    const std::string kept = "; keeping the " + std::to_string(values_.size()) + " values that read cleanly";
    if (source != path) {
        // The copy is kept as it is; the values go to a new file of the
        // right name at once.
        std::string report = "no saved progress at " + QuotedPath(path) + ", but its damaged copy " +
                             QuotedPath(source) + " is there";
        if (!fileProblems.empty()) report += " (" + fileProblems.front() + ")";
        log_.Warning(report + kept);
    } else if (fileProblems.empty()) {
        landed_ = changes_;
        file_as_read_in_place_ = true;
        log_.Info("read " + std::to_string(values_.size()) + " saved values from " + QuotedPath(path));
        return;
    } else {
        std::string report = "saved progress " + QuotedPath(path) + " is damaged: " + fileProblems.front();
        if (fileProblems.size() > 1)
            report += " (and " + std::to_string(fileProblems.size() - 1) + " more problems)";
        log_.Warning(report + kept);
        // The save keeps the damaged bytes first; if it cannot, it says so
        // and saves nothing, and later saves stay quiet about the same failure.
        damaged_file_in_place_ = true;
    }
    if (Commit())
        log_.Info("saved the " + std::to_string(values_.size()) + " values that read cleanly to " + QuotedPath(path));
}

bool FileStore::TakeFolder() {
    // A folder that cannot be made has nothing to protect yet; the save
    // says why it cannot make it.
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) return true;
    std::string error;
    switch (lock_.Take(lock_path(), error)) {
        case FolderLock::Outcome::Taken:
            RemoveUnfinishedSaves();
            return true;
        case FolderLock::Outcome::HeldByAnotherCopy:
            return false;
        case FolderLock::Outcome::Failed:
            if (!lock_failure_said_)
                log_.Info("cannot lock " + QuotedPath(lock_path()) + " (" + error +
                          "): a second copy of the game would not be kept out of this folder");
            lock_failure_said_ = true;
            return true;
    }
    return true;
}

void FileStore::RemoveUnfinishedSaves() {
    // Only this copy writes in the folder now, so every temporary file of
    // ours is left over; a link at such a name is no save at all. A folder
    // is never ours, and one that cannot be written keeps them (they are
    // never read).
    std::error_code ec;
    for (auto entry = fs::directory_iterator(folder_, ec); !ec && entry != fs::directory_iterator();
         entry.increment(ec)) {
        const fs::path& leftover = entry->path();
        if (!leftover.filename().string().starts_with(temp_prefix())) continue;
        std::error_code kind_ec;
        const fs::file_type kind = entry->symlink_status(kind_ec).type();
        if (kind != fs::file_type::regular && kind != fs::file_type::symlink) continue;
        if (::unlink(leftover.c_str()) != 0) continue;
        log_.Info("removed " + QuotedPath(leftover) + (kind == fs::file_type::regular
                                                           ? ", a save cut off when the game last ended"
                                                           : ", a link where the game saves"));
    }
}

fs::path FileStore::damaged_path(int copy) const {
    return folder_ / (file_name_ + ".damaged-" + std::to_string(copy));
}

fs::path FileStore::NewestDamagedCopy() const {
    const std::string prefix = file_name_ + ".damaged-";
    int newest = 0;
    std::error_code ec;
    for (auto entry = fs::directory_iterator(folder_, ec); !ec && entry != fs::directory_iterator();
         entry.increment(ec)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        int copy = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), copy);
        if (error != std::errc{} || end != digits.data() + digits.size() || copy < 1 || copy > kMaxAsideCopies)
            continue;
        std::error_code kind_ec;
        if (entry->symlink_status(kind_ec).type() == fs::file_type::regular && copy > newest) newest = copy;
    }
    return newest == 0 ? fs::path() : damaged_path(newest);
}

std::string FileStore::KeepDamagedCopy() {
    const fs::path path = file_path();
    struct stat live {};
    if (::lstat(path.c_str(), &live) != 0) {
        if (errno != ENOENT) return SystemMessage(errno);
        // Someone else already took it away; nothing is left to protect.
        damaged_file_in_place_ = false;
        return {};
    }
    for (int copy = 1; copy <= kMaxAsideCopies; ++copy) {
        const fs::path aside = damaged_path(copy);
        struct stat existing {};
        if (::lstat(aside.c_str(), &existing) == 0) {
            // An earlier copy is never replaced, and these very bytes may be
            // one already: kept by a run whose save then failed.
            if (S_ISREG(live.st_mode) && SameFile(existing, live)) {
                damaged_file_in_place_ = false;
                return {};
            }
            continue;
        }
        if (errno != ENOENT) return SystemMessage(errno);
        // A linked progress file has its bytes copied, never a second name
        // for whatever it points at.
        const int error = S_ISREG(live.st_mode) ? KeepUnderNewName(path, aside) : CopyToNewFile(path, aside);
        if (error == EEXIST) continue;
        if (error != 0) return SystemMessage(error);
        damaged_file_in_place_ = false;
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
    ++changes_;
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
    ++changes_;
}

bool FileStore::HasKey(std::string_view key) const { return values_.contains(key); }

bool FileStore::KeepCopyAside() {
    // The copy is of the progress as it stands, so a save on its way lands first.
    if (!FinishWriting()) return false;  // it has said why
    const fs::path path = file_path();
    struct stat live {};
    if (::lstat(path.c_str(), &live) != 0) {
        if (errno == ENOENT) return true;  // nothing saved yet, nothing to keep
        log_.Error("cannot keep a copy of " + QuotedPath(path) + ": " + SystemMessage(errno));
        return false;
    }
    for (int copy = 1; copy <= kMaxAsideCopies; ++copy) {
        const fs::path aside = folder_ / (file_name_ + ".before-reset-" + std::to_string(copy));
        // A link's bytes are copied, never a second name for what it points at.
        const int error = S_ISREG(live.st_mode) ? KeepUnderNewName(path, aside) : CopyToNewFile(path, aside);
        if (error == EEXIST) continue;
        if (error != 0) {
            log_.Error("cannot keep a copy of " + QuotedPath(path) + ": " + SystemMessage(error));
            return false;
        }
        log_.Info("kept the progress as it was before the reset as " + QuotedPath(aside));
        return true;
    }
    log_.Error("cannot keep a copy of " + QuotedPath(path) + ": there are already " +
               std::to_string(kMaxAsideCopies) + " copies");
    return false;
}

bool FileStore::Commit() {
    if (!FinishWriting()) return false;
    if (BeginCommit() == SaveState::Writing && !FinishWriting()) return false;
    return last_state_ == SaveState::Saved;
}

SaveState FileStore::BeginCommit() {
    // One save at a time reaches the disk, in the order they were made.
    if (!FinishWriting()) return SaveState::Failed;
    // Nothing new since the last save; spare the disk an fsync.
    if (!HasUnsavedChanges()) return last_state_ = SaveState::Saved;
    if (held_by_another_copy_)
        return Refuse("another-copy", "cannot save progress: another copy of the game is using the data folder " +
                                          QuotedPath(folder_));
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        return Refuse("create-folder:" + std::to_string(ec.value()),
                      "cannot save progress: cannot create folder " + QuotedPath(folder_) + ": " + ec.message());
    if (!lock_.held() && !TakeFolder())
        return Refuse("another-copy-since",
                      "cannot save progress: another copy of the game has taken the data folder " +
                          QuotedPath(folder_) + " since this one started");
    if (damaged_file_in_place_) {
        if (std::string failure = KeepDamagedCopy(); !failure.empty())
            return Refuse("move-aside:" + failure, "cannot save progress: damaged " + QuotedPath(file_path()) +
                                                       " could not be moved aside (" + failure +
                                                       "), and it is never saved over");
    }
    // A name of this process's own: two copies never write the same file.
    SaveJob job{folder_,
                folder_ / (temp_prefix() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++saves_begun_)),
                file_path(), Render(), changes_};
    if (!writer_) {
        TakeIn(write_(job));
        return last_state_;
    }
    writer_->Start(std::move(job));
    return last_state_ = SaveState::Writing;
}

SaveState FileStore::CommitProgress() {
    if (last_state_ == SaveState::Writing)
        if (std::optional<SaveOutcome> outcome = writer_->TakeOutcome()) TakeIn(*outcome);
    return last_state_;
}

bool FileStore::FinishWriting() {
    if (last_state_ != SaveState::Writing) return true;
    if (std::optional<SaveOutcome> outcome = writer_->WaitForOutcome(kLongestWait)) {
        TakeIn(*outcome);
        return true;
    }
    Fail("still-writing", "cannot save progress: the disk has not finished the last save to " +
                              QuotedPath(file_path()) + " after " + std::to_string(kLongestWait.count()) + " ms");
    return false;
}

void FileStore::TakeIn(const SaveOutcome& outcome) {
    if (outcome.replaced) file_as_read_in_place_ = false;
    if (!outcome.ok()) {
        Refuse(outcome.failure_kind, outcome.message);
        return;
    }
    landed_ = outcome.generation;
    last_state_ = SaveState::Saved;
    if (!last_failure_.empty()) log_.Info("progress saved to " + QuotedPath(file_path()) + " again");
    last_failure_.clear();
}

SaveState FileStore::Refuse(const std::string& kind, const std::string& message) {
    Fail(kind, message);
    return last_state_ = SaveState::Failed;
}

std::string FileStore::Render() const {
    std::string content(kHeaderLine);
    content += '\n';
    for (const auto& [key, value] : values_) content += key + "=" + std::to_string(value) + "\n";
    return content;
}

bool FileStore::Fail(const std::string& kind, const std::string& message) {
    if (kind != last_failure_) log_.Error(message);
    last_failure_ = kind;
    return false;
}

}  // namespace meadow
