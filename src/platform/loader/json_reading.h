#pragma once
// Reading the game's data files (scenes, templates, the media manifest),
// which are JSON written by hand or by tools. Anything that does not read
// as expected throws a DataProblem saying what and where inside the file;
// the loader turns it into one error line naming the file.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/app/log_text.h"
#include "platform/scene/types.h"

namespace meadow {

using Json = nlohmann::json;

class DataProblem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file, refusing what is not a regular file or is larger than
// `max_bytes` (a damaged file must not eat the memory of a small tablet).
std::string ReadDataFile(const std::filesystem::path& file, std::uintmax_t max_bytes);

// Parses JSON text, in time linear in its length. A key given twice in one
// object is refused (the second would silently win over the first), and so
// are values nested deeper than kMaxJsonDepth arrays and objects: a scene's
// 32 levels of objects take about 70.
inline constexpr int kMaxJsonDepth = 128;
Json ParseJson(std::string_view text);

// `where` names the value in messages ("image.color"); it may be empty.
const Json* FindKey(const Json& object, std::string_view key);
const Json& RequireKey(const Json& object, std::string_view key, std::string_view where);
void RequireObject(const Json& value, std::string_view where);
const Json& RequireArray(const Json& value, std::string_view where);
// Refuses keys not in `allowed`, so a misspelt key does not pass unnoticed.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, std::string_view where);

bool ReadBool(const Json& value, std::string_view where);
int ReadInt(const Json& value, std::string_view where);
double ReadDouble(const Json& value, std::string_view where);  // finite
float ReadFloat(const Json& value, std::string_view where);     // finite as a float too
float ReadFloatIn(const Json& value, float low, float high, std::string_view where);
const std::string& ReadString(const Json& value, std::string_view where);
// 3 numbers, or 2 with z = 0.
// A two-number vector takes `missing_z` as its z: 0 for a place, 1 for a
// scale (a flat picture keeps its depth scale).
Vec3 ReadVector(const Json& value, std::string_view where, float missing_z = 0.f);
// 3 or 4 numbers in 0..1; the opacity defaults to 1.
Color ReadColor(const Json& value, std::string_view where);

}  // namespace meadow
