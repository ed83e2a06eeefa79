// Compiled catalogues of a language's texts, read from bytes made here: both
// byte orders read alike, and a file cut short or pointing outside itself is
// refused whole with its reason, never read out of bounds.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/loader/mo_catalogue.h"
#include "support/scratch_folder.h"

namespace meadow {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Appends four bytes, lowest first unless big_endian is set. 0x12345678 is shifted by 0, 8, 16 and
// 24 and gives 78 56 34 12; big-endian shifts by 24, 16, 8 and 0 and gives 12 34 56 78.
void PutWord(std::string& bytes, std::uint32_t word, bool big_endian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = big_endian ? 8 * (3 - i) : 8 * i;
        bytes.push_back(static_cast<char>((word >> shift) & 0xff));
    }
}

// A catalogue as msgfmt lays it out: header, the two tables of (length,
// offset), then the strings, each followed by a NUL.
std::string MoFile(const Pairs& entries, bool big_endian = false) {
    const auto count = static_cast<std::uint32_t>(entries.size());
    // The header is seven words, 28 bytes, and a table entry is two words, 8 bytes. With seven
    // entries the originals start at 28, the translations at 84 and the strings at 140.
    const std::uint32_t originals = 28, translations = originals + 8 * count;
    std::uint32_t next = translations + 8 * count;
    std::string tables, strings;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids, texts;
    for (const auto& [id, text] : entries) {
        // The offset is noted before next moves on. The length leaves out the closing NUL, but
        // next has to step over it, hence the 1 added below.
        ids.emplace_back(static_cast<std::uint32_t>(id.size()), next);
        next += static_cast<std::uint32_t>(id.size()) + 1;
        strings += id + '\0';
    }
    // A second pass, because next must run on past the last original before the first translation
    // gets its offset.
    for (const auto& [id, text] : entries) {
        texts.emplace_back(static_cast<std::uint32_t>(text.size()), next);
        next += static_cast<std::uint32_t>(text.size()) + 1;
        strings += text + '\0';
    }
    std::string bytes;
    // Magic number, revision, count and the offsets of the two tables; the last two words describe
    // an empty hash table. WithWord relies on this order: the count is at byte 8 and the
    // translations' offset at byte 16.
    for (std::uint32_t word : {0x950412deu, 0u, count, originals, translations, 0u, 0u}) PutWord(bytes, word, big_endian);
    for (const auto& [length, offset] : ids) PutWord(bytes, length, big_endian), PutWord(bytes, offset, big_endian);
    for (const auto& [length, offset] : texts) PutWord(bytes, length, big_endian), PutWord(bytes, offset, big_endian);
    return bytes + strings;
}

// The order matters to the damage cases, which name entries by index from 0 to 6. Strings with a
// NUL inside are built with an explicit length, as a plain literal would end at the first NUL.
const Pairs kGerman = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"How hard?", "Wie schwer?"},
    {"Level {}", "Level {}"},
    {std::string("menu\x04") + "Quit", "Beenden (Menü)"},
    {std::string("{} more photo\0{} more photos", 29), std::string("noch {} Foto\0noch {} Fotos", 26)},
    {"Store page", ""},
    {std::string("\0a plural without its singular", 30), "ohne Einzahl"},
};

TEST(MoCatalogueTest, BothByteOrdersGiveThePlainEntriesAndPassOverTheRest) {
    for (bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
        std::string error;
        const auto entries = ParseMoCatalogue(MoFile(kGerman, big_endian), error);
        ASSERT_TRUE(entries) << error;
        // The header, the entry with a context, the untranslated one and
        // one with no English are not texts to show; the plural entry gives
        // its first form.
        const MoEntries wanted = {
            {"How hard?", "Wie schwer?"}, {"Level {}", "Level {}"}, {"{} more photo", "noch {} Foto"}};
        // Compares the whole result, so an entry wrongly let through fails the test just as a
        // missing one does.
        EXPECT_EQ(*entries, wanted);
    }
}

// Overwrites the four bytes at that position in a copy, always little-endian, which matches
// MoFile's default.
std::string WithWord(std::string bytes, std::size_t at, std::uint32_t word) {
    std::string put;
    PutWord(put, word, false);
    return bytes.replace(at, 4, put);
}

TEST(MoCatalogueTest, ADamagedCatalogueIsRefusedWithItsReason) {
    const std::string good = MoFile(kGerman);
    // 28 + 8 * 7 = 84. Entry 1 of that table starts at 92 with its length, so its offset is the
    // word at 96, which is first_translation_entry + 12.
    const std::uint32_t first_translation_entry = 28 + 8 * static_cast<std::uint32_t>(kGerman.size());
    // The huge count is 0x20000000, and 8 times that is 2^32, which wraps to 0 in 32 bits; a
    // bounds check in 32-bit arithmetic would let it through. Cutting two bytes off the end takes
    // the last NUL and one letter of entry 6.
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "too short"},
        {"cut in its header", good.substr(0, 12), "too short"},
        {"not a catalogue", WithWord(good, 0, 0x12345678), "not a compiled gettext catalogue"},
        {"a later revision", WithWord(good, 4, 0x00020000), "revision 2"},
        {"cut in its tables", good.substr(0, 40), "reach past the end"},
        {"cut in its strings", good.substr(0, good.size() - 2), "entry 6 reaches past the end"},
        {"a huge count", WithWord(good, 8, 0x20000000), "reach past the end"},
        {"a table past the end", WithWord(good, 16, 0xfffffff0), "reach past the end"},
        {"a string past the end", WithWord(good, first_translation_entry + 12, 0xfffffff0),
         "entry 1 reaches past the end"},
        {"a length past the end", WithWord(good, 28 + 8, 0xffffffff), "entry 1 reaches past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ParseMoCatalogue(c.bytes, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(MoCatalogueTest, AMissingOrDamagedFileIsOneWarningAndNoTexts) {
    testing::ScratchFolder folder("mo");
    const auto damaged = folder.path() / "damaged.mo";
    // 50 bytes hold the whole header but end inside the first table, which runs from 28 to 84.
    std::ofstream(damaged, std::ios::binary) << MoFile(kGerman).substr(0, 50);
    for (const auto& file : {folder.path() / "missing.mo", damaged}) {
        // A fresh log for each file, so that the count of one line below belongs to this file
        // alone.
        CapturedLog captured;
        EXPECT_FALSE(ReadMoCatalogue(file, captured.log()));
        ASSERT_EQ(captured.lines().size(), 1u);
        EXPECT_NE(captured.lines()[0].find(file.filename().string()), std::string::npos);
        EXPECT_NE(captured.lines()[0].find("stay in English"), std::string::npos);
    }
    const auto good = folder.path() / "de.mo";
    std::ofstream(good, std::ios::binary) << MoFile(kGerman);
    CapturedLog captured;
    EXPECT_EQ(ReadMoCatalogue(good, captured.log())->at("How hard?"), "Wie schwer?");
}

}  // namespace
}  // namespace meadow
