/*
 * Turns the bytes of a data file into checked values, in three layers: ReadDataFile loads the
 * bytes under a size limit, ParseJson checks the structure and then builds the tree, and the small
 * readers take single values out of it. The readers test the type before they convert, so a wrong
 * type ends as a DataProblem and not as an nlohmann exception. `where` is passed down and extended
 * with an index for array elements, so that a message points at the exact value.
 */
#include "platform/loader/json_reading.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

namespace meadow {
namespace fs = std::filesystem;

namespace {

// Marked noreturn so that a reader such as ReadInt may end in it without returning a value.
[[noreturn]] void Fail(std::string_view where, const std::string& what) {
    throw DataProblem(where.empty() ? what : std::string(where) + ": " + what);
}

std::string Kilobytes(std::uintmax_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

// "%g" keeps limits short in messages: 1 prints as "1", where std::to_string would give
// "1.000000".
std::string Number(float n) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(n));
    return text;
}

// nlohmann's messages start with "[json.exception.parse_error.101] ",
// which tells a designer nothing.
std::string WithoutExceptionTag(std::string_view message) {
    if (message.starts_with('[')) {
        const auto end = message.find("] ");
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return Printable(message);
}

// What the plain parser lets through: a key given twice in one object (the
// second would silently win over the first), and nesting far deeper than
// any file of ours, which would only cost time and stack further on. It runs
// as a pass of its own before the plain parse: nlohmann's callback parser
// could check keys as it builds, but it rescans the enclosing array or
// object at the end of every object, so a long list of objects would take
// quadratic time (minutes for a scene file near its size limit).
class StructureCheck final : public nlohmann::json_sax<Json> {
public:
    // Plain values have nothing to check; returning true tells the parser to go on.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }

    bool start_object(std::size_t) override {
        Enter();
        // Arrays add to the depth but not to this stack, so its top is the innermost object even
        // inside an array.
        open_objects_.emplace_back();
        return true;
    }
    bool key(string_t& key) override {
        // Only keys of the same object clash: {"a": {"a": 1}} passes, {"a": 1, "a": 2} is refused.
        if (!open_objects_.back().insert(key).second)
            throw DataProblem("key " + Quoted(key) + " appears twice in one object");
        return true;
    }
    bool end_object() override {
        open_objects_.pop_back();
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        Enter();
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }

    // The SAX parser reports bad syntax through this call. Throwing here ends ParseJson before its
    // second parse.
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) override {
        throw DataProblem(WithoutExceptionTag(e.what()));
    }

private:
    void Enter() {
        // Counted before it is compared: level 128 passes and level 129 throws.
        if (++depth_ > kMaxJsonDepth)
            throw DataProblem("values nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }

    std::vector<std::set<std::string>> open_objects_;  // the keys of each object still open
    int depth_ = 0;
};

}  // namespace

std::string ReadDataFile(const fs::path& file, std::uintmax_t max_bytes) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) throw DataProblem("file not found");
    // A folder or a pipe has no useful size to hold against the limit, so it is turned away before
    // it is measured.
    if (!fs::is_regular_file(status)) throw DataProblem("not a regular file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) throw DataProblem("cannot read the file size: " + error.message());
    if (size > max_bytes)
        throw DataProblem("the file is " + Kilobytes(size) + ", over the limit of " + Kilobytes(max_bytes));

    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataProblem("cannot open the file");
    // The file may have grown since it was measured; never read past the limit.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file has shrunk since it was measured, the unread tail of zero bytes is cut off. Such
    // a short read sets the end and fail flags but not the bad flag, so the test below lets it
    // through.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) throw DataProblem("cannot read the file");
    return bytes;
}

Json ParseJson(std::string_view text) {
    StructureCheck check;
    try {
        // The result needs no look, since the check throws on what it refuses. A DataProblem is
        // not a Json::exception, so it passes the catch below with its message unchanged.
        Json::sax_parse(text.begin(), text.end(), &check);
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        throw DataProblem(WithoutExceptionTag(e.what()));
    }
}


// The pointer leads into `object` and lives no longer than it. A key whose value is JSON null is
// still found; nullptr means the key is absent.
const Json* FindKey(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& RequireKey(const Json& object, std::string_view key, std::string_view where) {
    const Json* value = FindKey(object, key);
    if (!value) Fail(where, "missing " + Quoted(key));
    return *value;
}

void RequireObject(const Json& value, std::string_view where) {
    if (!value.is_object()) Fail(where, "expected a JSON object {...}");
}

const Json& RequireArray(const Json& value, std::string_view where) {
    if (!value.is_array()) throw DataProblem(std::string(where) + ": expected an array [...]");
    return value;
}

// Says only which keys may appear, not which must: an empty object passes. Required keys are
// RequireKey's business.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view where) {
    RequireObject(object, where);
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        if (!known) Fail(where, "unknown key " + Quoted(key));
    }
}

bool ReadBool(const Json& value, std::string_view where) {
    if (!value.is_boolean()) Fail(where, "expected true or false");
    return value.get<bool>();
}

int ReadInt(const Json& value, std::string_view where) {
    constexpr auto kLow = std::numeric_limits<int>::min();
    constexpr auto kHigh = std::numeric_limits<int>::max();
    // Unsigned goes first because is_number_integer is true for unsigned values as well, and one
    // above the int64 range would be misread there. 3000000000 matches this branch, is over the
    // int limit of 2147483647 and drops to the range message; 2.0 is stored as a float and is no
    // whole number here.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(kHigh)) return static_cast<int>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n >= kLow && n <= kHigh) return static_cast<int>(n);
    } else {
        Fail(where, "expected a whole number");
    }
    Fail(where, "the number is out of range");
}

double ReadDouble(const Json& value, std::string_view where) {
    // True for whole numbers too, so 3 reads as well as 3.0.
    if (!value.is_number()) Fail(where, "expected a number");
    const double n = value.get<double>();
    if (!std::isfinite(n)) Fail(where, "the number is not finite");
    return n;
}

float ReadFloat(const Json& value, std::string_view where) {
    const double n = ReadDouble(value, where);
    // Tested while still a double: 1e39 is finite as a double but beyond a float, and converting
    // it would be undefined.
    if (std::fabs(n) > std::numeric_limits<float>::max()) Fail(where, "the number is too large");
    return static_cast<float>(n);
}

float ReadFloatIn(const Json& value, float low, float high, std::string_view where) {
    const float n = ReadFloat(value, where);
    // Both ends are allowed. ReadDouble has already refused NaN, which would slip through these
    // comparisons.
    if (n < low || n > high)
        Fail(where, "expected a number from " + Number(low) + " to " + Number(high));
    return n;
}

const std::string& ReadString(const Json& value, std::string_view where) {
    if (!value.is_string()) Fail(where, "expected a text in quotes");
    // A reference into `value`, not a copy; it must not outlive the JSON it came from.
    return value.get_ref<const std::string&>();
}

Vec3 ReadVector(const Json& value, std::string_view where, float missing_z) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        Fail(where, "expected [x, y] or [x, y, z]");
    const std::string at(where);
    // Braces evaluate from left to right, so with several bad numbers the first one is the one
    // reported.
    return {ReadFloat(value[0], at + "[0]"), ReadFloat(value[1], at + "[1]"),
            value.size() == 3 ? ReadFloat(value[2], at + "[2]") : missing_z};
}

Color ReadColor(const Json& value, std::string_view where) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        Fail(where, "expected [r, g, b] or [r, g, b, opacity], each from 0 to 1");
    const std::string at(where);
    auto channel = [&](std::size_t i) {
        return ReadFloatIn(value[i], 0, 1, at + "[" + std::to_string(i) + "]");
    };
    // Each channel goes through the range check, so 255 for a full red is refused with the index
    // of the channel in the message.
    return {channel(0), channel(1), channel(2), value.size() == 4 ? channel(3) : 1.f};
}

}  // namespace meadow
