#include "platform/app/paths.h"

#include <system_error>

namespace meadow {

namespace fs = std::filesystem;

namespace {

// A build tree has the folder beside the program; an installed copy has it
// under share/. A folder in neither place is reported beside the program,
// the place a developer looks first.
fs::path FindDataFolder(const fs::path& executable_folder, const char* name) {
    const fs::path beside = executable_folder / name;
    std::error_code error;
    if (fs::is_directory(beside, error)) return beside;
    const fs::path installed = (executable_folder / kInstalledDataFolder / name).lexically_normal();
    if (fs::is_directory(installed, error)) return installed;
    return beside;
}

}  // namespace

fs::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.has_parent_path()) return self.parent_path();

    // Started through PATH, argv[0] has no folder in it; the working folder
    // is then the best guess left.
    if (argv0 && *argv0) {
        const fs::path started(argv0);
        if (started.has_parent_path()) {
            const fs::path absolute = fs::absolute(started, error);
            if (!error) return absolute.parent_path();
        }
    }
    const fs::path here = fs::current_path(error);
    return error ? fs::path(".") : here;
}

GamePaths ResolveGamePaths(const LaunchOptions& options, const fs::path& executable_folder) {
    GamePaths paths;
    paths.scenes = options.scenes_dir.empty() ? FindDataFolder(executable_folder, "scenes") : options.scenes_dir;
    paths.media = options.media_dir.empty() ? FindDataFolder(executable_folder, "media") : options.media_dir;
    paths.manifest = paths.media / "media.json";
    paths.font = paths.media / "fonts" / "Andika-Bold.ttf";
    return paths;
}

}  // namespace meadow
