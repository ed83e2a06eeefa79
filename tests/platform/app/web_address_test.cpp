#include "platform/app/web_address.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>

namespace meadow {
namespace {

struct AddressCase {
    std::string address;
    bool safe;
    // Control bytes are spelled out, and a long address shown by its start
    // and length, so every case keeps a readable test name.
    friend void PrintTo(const AddressCase& c, std::ostream* out) {
        constexpr std::size_t kShown = 40;
        *out << '"';
        for (char ch : std::string_view(c.address).substr(0, kShown)) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte < 0x20 || byte == 0x7f)
                *out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << int(byte) << std::dec;
            else
                *out << ch;
        }
        *out << '"';
        if (c.address.size() > kShown) *out << "... (" << c.address.size() << " characters)";
    }
};

// An address exactly `length` characters long.
std::string LongAddress(std::size_t length) {
    const std::string start = "https://example.org/";
    return start + std::string(length - start.size(), 'a');
}

class WebAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddressTest, OnlyPlainHttpPagesAreSafe) {
    EXPECT_EQ(IsSafeWebAddress(GetParam().address), GetParam().safe) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressTest,
    ::testing::Values(AddressCase{"https://example.org/app", true},
                      AddressCase{"HTTPS://example.org", true},
                      AddressCase{"http://example.org:8080/a?b=c#d", true},
                      AddressCase{"https://[::1]/", true},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"JAVASCRIPT:alert(1)", false},
                      AddressCase{"javascript://example.org/%0aalert(1)", false},
                      AddressCase{"http://", false},
                      AddressCase{"https:/x", false},
                      AddressCase{"https:x", false},
                      AddressCase{"https:///etc/passwd", false},
                      AddressCase{"https://:443/", false},
                      AddressCase{"https://user@/", false},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"data:text/html,<b>hi</b>", false},
                      AddressCase{"intent://scan/#Intent;scheme=zxing;end", false},
                      AddressCase{"httpsx://example.org", false},
                      AddressCase{"/relative/page.html", false},
                      AddressCase{"example.org", false},
                      AddressCase{"", false},
                      AddressCase{"https://example.org/a page", false},
                      AddressCase{" https://example.org", false},
                      AddressCase{"https://example.org/\nSet-Cookie", false},
                      AddressCase{"https://example.org\\@evil.example", false},
                      AddressCase{std::string("https://example.org/\0x", 22), false},
                      AddressCase{"https://example.org/\x7f", false},
                      // Whatever stands before an '@' there is a user name:
                      // the browser goes to the host that follows it.
                      AddressCase{"https://good.example@evil.example/", false},
                      AddressCase{"https://user:secret@example.org/", false},
                      AddressCase{"https://good.example:443@evil.example", false},
                      AddressCase{"https://@example.org/", false},
                      AddressCase{"https://example.org/people/@meadow?from=a@b#c@d", true},
                      AddressCase{LongAddress(kMaxWebAddressLength), true},
                      AddressCase{LongAddress(kMaxWebAddressLength + 1), false}));

}  // namespace
}  // namespace meadow
