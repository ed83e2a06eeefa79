// libFuzzer target for a language's compiled catalogue of texts: each input
// is the whole file. The reader must stay within the bytes, give only texts
// that are in them, and the words it gives must fill their places without
// fault. A broken promise aborts, so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/app/text_table.h"
#include "platform/loader/mo_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace meadow;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto entries = ParseMoCatalogue(bytes, error);
    if (!entries) {
        if (error.empty()) fuzz::Broken("catalogue", "a refused catalogue without a reason");
        return 0;
    }
    for (const auto& [english, translated] : *entries)
        if (english.empty() || translated.empty() || bytes.find(english) == std::string_view::npos ||
            bytes.find(translated) == std::string_view::npos)
            fuzz::Broken("catalogue", "an entry that is not in the file's bytes");
    const Log quiet([](LogLevel, std::string_view) {});
    TextTable table;
    table.Replace(*entries, quiet);
    const std::vector<std::string> values = {"1", "22", "333"};
    for (const auto& [english, translated] : *entries) table.Translate(english, values);
    return 0;
}
