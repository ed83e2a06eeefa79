#include "platform/app/web_address.h"

#include <algorithm>

namespace meadow {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Browsers strip or reinterpret these, which is how a harmless-looking
// address turns into a different one. Bytes outside ASCII are refused too:
// telling Unicode spaces and controls apart would need a full decoder, and
// our own addresses never need them.
bool IsRiskyByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7f || c == '\\';
}

}  // namespace

bool IsSafeWebAddress(std::string_view address) {
    if (address.size() > kMaxWebAddressLength) return false;
    if (std::any_of(address.begin(), address.end(), IsRiskyByte)) return false;

    const auto colon = address.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = address.substr(0, colon);
    if (!EqualsIgnoringCase(scheme, "https") && !EqualsIgnoringCase(scheme, "http")) return false;

    std::string_view rest = address.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);

    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // "https://good.example@evil.example/" goes to evil.example: what comes
    // before an '@' is a user name, there only to make the address look
    // like another. Our pages never need one.
    if (host.find('@') != std::string_view::npos) return false;
    if (host.starts_with('[')) {
        // A bracketed IPv6 host may itself contain ':'.
        const auto close = host.find(']');
        host = close == std::string_view::npos ? std::string_view{} : host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    return !host.empty();
}

}  // namespace meadow
