#include "platform/loader/mo_catalogue.h"

#include <cstdint>

#include "platform/app/log_text.h"
#include "platform/loader/json_reading.h"

namespace meadow {
namespace {

// A whole game's texts in ten languages come to a few tens of kilobytes.
constexpr std::uintmax_t kMaxCatalogueBytes = 4 * 1024 * 1024;
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kHeaderBytes = 20;  // magic, revision, count, two table offsets

class MoBytes {
public:
    explicit MoBytes(std::string_view bytes) : bytes_(bytes) {}

    bool Has(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    std::uint32_t Word(std::uint64_t offset) const {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(offset) + i]);
            word |= swapped_ ? std::uint32_t{byte} << (8 * (3 - i)) : std::uint32_t{byte} << (8 * i);
        }
        return word;
    }

    void set_swapped(bool swapped) { swapped_ = swapped; }

    // The string a table entry points at; nothing when it leaves the file.
    std::optional<std::string_view> Text(std::uint64_t table, std::uint32_t index) const {
        const std::uint64_t entry = table + std::uint64_t{index} * 8;
        const std::uint32_t length = Word(entry);
        const std::uint32_t offset = Word(entry + 4);
        if (!Has(offset, length)) return std::nullopt;
        return bytes_.substr(offset, length);
    }

private:
    std::string_view bytes_;
    bool swapped_ = false;
};

}  // namespace

std::optional<MoEntries> ParseMoCatalogue(std::string_view bytes, std::string& error) {
    MoBytes mo(bytes);
    if (!mo.Has(0, kHeaderBytes)) {
        error = "too short for a catalogue (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    const std::uint32_t magic = mo.Word(0);
    if (magic != kMagic && magic != kSwappedMagic) {
        error = "not a compiled gettext catalogue";
        return std::nullopt;
    }
    mo.set_swapped(magic == kSwappedMagic);
    // Revisions 0 and 0.1 share this layout; a new major revision may not.
    if ((mo.Word(4) >> 16) != 0) {
        error = "catalogue revision " + std::to_string(mo.Word(4) >> 16) + " is not one the game reads";
        return std::nullopt;
    }
    const std::uint32_t count = mo.Word(8);
    const std::uint32_t originals = mo.Word(12);
    const std::uint32_t translations = mo.Word(16);
    if (!mo.Has(originals, std::uint64_t{count} * 8) || !mo.Has(translations, std::uint64_t{count} * 8)) {
        error = "its tables of " + std::to_string(count) + " entries reach past the end";
        return std::nullopt;
    }
    MoEntries entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> english = mo.Text(originals, i);
        const std::optional<std::string_view> translated = mo.Text(translations, i);
        if (!english || !translated) {
            error = "entry " + std::to_string(i) + " reaches past the end";
            return std::nullopt;
        }
        // A context is written before the text with an EOT between.
        if (english->empty() || english->find('\x04') != std::string_view::npos) continue;
        // A plural entry: the singular, then the plural; its forms likewise.
        const std::string_view singular = english->substr(0, english->find('\0'));
        const std::string_view first_form = translated->substr(0, translated->find('\0'));
        // No English text (a plural without its singular) would stand for
        // every empty label.
        if (singular.empty() || first_form.empty()) continue;
        entries.emplace(std::string(singular), std::string(first_form));
    }
    return entries;
}

std::optional<MoEntries> ReadMoCatalogue(const std::filesystem::path& file, const Log& log) {
    std::string error;
    try {
        const std::string bytes = ReadDataFile(file, kMaxCatalogueBytes);
        if (std::optional<MoEntries> entries = ParseMoCatalogue(bytes, error)) return entries;
    } catch (const DataProblem& problem) {
        error = problem.what();
    }
    log.Warning(Quoted(file.string()) + ": " + error + "; the texts stay in English");
    return std::nullopt;
}

}  // namespace meadow
