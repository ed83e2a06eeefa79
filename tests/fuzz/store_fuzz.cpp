// libFuzzer target for the progress store. Each input is a progress file:
// a FileStore reads it the way the game does (its four values, each within
// its range) plus a few odd keys, a value is set and saved, and a second
// store on the same folder must read that value back, read every other value
// as the first store left it, and find nothing damaged. An original the
// store would not keep as it was must survive, byte for byte, as
// progress.txt.damaged-1: a child's progress is never thrown away. A broken
// promise aborts, so libFuzzer keeps the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/app/log.h"
#include "platform/store/file_store.h"
#include "state/stored_progress.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct GameValue {
    const char* key;
    int fallback;
    ValueRange range;
};
constexpr std::array<GameValue, 10> kGameValues = {{
    {kCoinsKey, 0, kStoredCoinsRange},
    {kEasyLevelKey, 1, kStoredLevelRange},
    {kNormalLevelKey, 1, kStoredLevelRange},
    {kHardLevelKey, 1, kStoredLevelRange},
    {kStickerIndexKey, 0, kStoredStickerIndexRange},
    {kEggsIndexKey, -1, kStoredEggsIndexRange},
    {kStickerPlacesKey, 0, kStoredPlacesRange},
    {kEggPaidKey, 0, kStoredSwitchRange},
    {kMusicOnKey, 1, kStoredSwitchRange},
    {kVoicesOnKey, 1, kStoredSwitchRange},
}};
// Names no game code uses, some of them not valid keys at all.
const std::array<std::string, 6> kOddKeys = {"remaincoins", "level.easy", "", "Remain Coins", "RemainCoins=1",
                                             "Easy\0LevelNum"s};
constexpr std::string_view kRefusedKey = "Hard Level";

[[noreturn]] void Broken(const std::string& what) { fuzz::Broken("store", what); }

std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


// What a store holds under one key: its value, or nothing.
std::optional<int> Held(const FileStore& store, std::string_view key) {
    const bool has = store.HasKey(key);
    const int value = store.GetInt(key, -17);
    if (!has) {
        if (value != -17) Broken("a missing key did not give the default");
        return std::nullopt;
    }
    if (store.GetInt(key, 23) != value) Broken("a stored value depended on the default");
    return value;
}

// Everything the harness looks at, as one store holds it.
struct Snapshot {
    std::array<std::optional<int>, kGameValues.size()> game;
    std::array<std::optional<int>, kOddKeys.size()> odd;

    static Snapshot Of(const FileStore& store) {
        Snapshot snapshot;
        for (std::size_t i = 0; i < kGameValues.size(); ++i) snapshot.game[i] = Held(store, kGameValues[i].key);
        for (std::size_t i = 0; i < kOddKeys.size(); ++i) snapshot.odd[i] = Held(store, kOddKeys[i]);
        return snapshot;
    }
};

// Reads the stored values as the game does; each comes back within its range
// or as its default, and a store keeps only values within range.
void ReadAsTheGameDoes(FileStore& store) {
    for (const GameValue& v : kGameValues) {
        const int value = store.GetIntWithin(v.key, v.fallback, v.range);
        if (value != v.fallback && !v.range.Contains(value))
            Broken(std::string(v.key) + " came back outside its range: " + std::to_string(value));
        if (const std::optional<int> held = Held(store, v.key); held && *held != value)
            Broken(std::string(v.key) + " read " + std::to_string(value) + " but the store holds " +
                   std::to_string(*held));
    }
}

class StoreHarness {
public:
    StoreHarness() : log_([](LogLevel, std::string_view) {}), folder_(fuzz::MakePrivateFolder("store", "meadow-fuzz-store") / "data") {}
    ~StoreHarness() {
        std::error_code ignored;
        fs::remove_all(folder_.parent_path(), ignored);
    }

    void Run(const std::uint8_t* data, std::size_t size) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::create_directory(folder_, ec);
        if (ec) Broken("cannot make " + folder_.string() + ": " + ec.message());
        const std::string original(reinterpret_cast<const char*>(data), size);
        std::ofstream(file(), std::ios::binary) << original;

        Snapshot before;
        int coins = 0;
        {
            FileStore first(folder_, log_);
            ReadAsTheGameDoes(first);
            CheckOriginalKept(original);
            before = Snapshot::Of(first);

            // Stays within range, so the second store keeps it too.
            const int held = first.GetInt(kCoinsKey, 0);
            coins = held < kStoredCoinsRange.highest ? held + 1 : 0;
            first.SetInt(kCoinsKey, coins);
            first.SetInt(kRefusedKey, 7);
            if (!first.Commit()) Broken("the save failed in a writable folder");
            CheckAsideKept(original);
        }

        FileStore second(folder_, log_);
        const Snapshot after = Snapshot::Of(second);
        ReadAsTheGameDoes(second);
        if (after.game[0] != coins)
            Broken("the saved coins did not read back: " + std::to_string(coins) + " was saved");
        if (second.HasKey(kRefusedKey)) Broken("an invalid key was saved");
        for (std::size_t i = 1; i < kGameValues.size(); ++i)
            if (after.game[i] != before.game[i])
                Broken(std::string(kGameValues[i].key) + " changed on the way through a save");
        if (after.odd != before.odd) Broken("an odd key changed on the way through a save");
        if (Snapshot::Of(second).game != after.game) Broken("the store's own save did not read back within range");
        if (!fs::is_regular_file(file()) || fs::exists(Aside(2)))
            Broken("the store's own save was read as damaged");
    }

private:
    fs::path file() const { return folder_ / "progress.txt"; }
    fs::path Aside(int copy) const { return folder_ / ("progress.txt.damaged-" + std::to_string(copy)); }

    // Once read, the original lies where it was, or aside untouched.
    void CheckOriginalKept(const std::string& original) const {
        if (CheckAsideKept(original)) return;
        if (ReadBytes(file()) != original) Broken("the original changed while it was read");
    }

    // True when the original was moved aside (and is there, untouched).
    bool CheckAsideKept(const std::string& original) const {
        const std::optional<std::string> aside = ReadBytes(Aside(1));
        if (aside && *aside != original) Broken("the damaged copy differs from the original");
        return aside.has_value();
    }

    Log log_;
    fs::path folder_;
};

}  // namespace
}  // namespace meadow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static meadow::StoreHarness harness;
    harness.Run(data, size);
    return 0;
}
