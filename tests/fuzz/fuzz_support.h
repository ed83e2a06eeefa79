#pragma once
// What both fuzz targets need: a way to report a broken property that
// libFuzzer notices, and a private scratch folder for the files they feed in.

#include <stdlib.h>  // mkdtemp

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace meadow::fuzz {

// Aborts, so libFuzzer keeps the input that broke the property.
[[noreturn]] inline void Broken(std::string_view target, const std::string& what) {
    std::fprintf(stderr, "%.*s fuzz: %s\n", static_cast<int>(target.size()), target.data(), what.c_str());
    std::abort();
}

// A new folder of its own, named after `prefix`: under $TMPDIR when it is
// set (tools/fuzz.sh points it at a folder it removes afterwards), otherwise
// in shared memory, which spares the disk a write (and a save its fsync) for
// every input.
inline std::filesystem::path MakePrivateFolder(std::string_view target, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* tmpdir = std::getenv("TMPDIR");
    const fs::path base = tmpdir && *tmpdir                   ? fs::path(tmpdir)
                          : fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm")
                                                             : fs::temp_directory_path();
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) Broken(target, "cannot make a folder under " + base.string());
    return pattern;
}

inline void WriteBytes(std::string_view target, const std::filesystem::path& file, const std::uint8_t* data,
                       std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Broken(target, "cannot write " + file.string());
}

}  // namespace meadow::fuzz
