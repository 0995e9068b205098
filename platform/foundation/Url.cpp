/*
 * Parses, builds and prints the Url type's addresses. parse() checks the characters and escapes of
 * everything after the scheme, then takes off the fragment, query and authority, leaving the path
 * still encoded. fileURL() and appendingPathComponent() build paths through percentEncode, and
 * path() and lastPathComponent() decode them through percentDecode. Because the path stays
 * encoded, absoluteString() joins the stored parts back without encoding anything again.
 */
#include "platform/foundation/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace foundation {

namespace {

bool isAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Precondition: c is a hex digit, which every caller checks with isHexDigit first; letters of
// either case map to 10–15, so 'b' and 'B' both give 11.
int hexValue(char c) {
    if (isAsciiDigit(c))
        return c - '0';
    return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}

bool isUnreserved(char c) {
    return isAsciiAlpha(c) || isAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Characters that may appear literally anywhere in a URL: unreserved, reserved
// and the '%' of an escape.
bool isUrlCharacter(char c) {
    static constexpr std::string_view reserved = ":/?#[]@!$&'()*+,;=%";
    return isUnreserved(c) || reserved.find(c) != std::string_view::npos;
}

// Rejects any character outside isUrlCharacter, which excludes spaces, control and non-ASCII
// bytes. It also rejects a '%' without two hex digits after it, including one among the last two
// characters: "a%2" fails and "a%2F" passes.
bool hasValidEscapes(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isUrlCharacter(text[i]))
            return false;
        if (text[i] == '%' &&
            (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])))
            return false;
    }
    return true;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a complete escape is decoded and a stray '%' is copied as it is. For "a%20b",
        // 2*16+0 = 32 gives "a b", and i then skips the two digits.
        if (text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) &&
            isHexDigit(text[i + 2])) {
            decoded.push_back(
                static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// Encodes everything but unreserved characters and the given extra ones.
std::string percentEncode(std::string_view text, std::string_view keep) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : text) {
        if (isUnreserved(c) || keep.find(c) != std::string_view::npos) {
            encoded.push_back(c);
        } else {
            // Each byte becomes its own escape, including each byte of a multi-byte character; a
            // space (0x20) gives "%20".
            const auto byte = static_cast<unsigned char>(c);
            encoded.push_back('%');
            encoded.push_back(digits[byte >> 4]);
            encoded.push_back(digits[byte & 0xF]);
        }
    }
    return encoded;
}

constexpr std::string_view pathCharactersKept = "/!$&'()*+,;=:@";

bool isValidHost(std::string_view host) {
    if (host.empty())
        return false;
    // A bracketed host needs something between the brackets, made only of hex digits, ':' and '.',
    // as in "[::1]"; "[]" is refused.
    if (host.front() == '[')
        return host.size() > 2 && host.back() == ']' &&
               std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return isHexDigit(c) || c == ':' || c == '.'; });
    return std::all_of(
               host.begin(), host.end(),
               [](char c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '-' || c == '.'; }) &&
           host.front() != '.' && host.front() != '-';
}

std::optional<int> parsePort(std::string_view text) {
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // Empty text, a non-number, trailing characters ("80x") and values over 65535 are refused, so
    // an empty port such as "host:" makes parse() fail.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(text[0]))
        return std::nullopt;
    const auto scheme = text.substr(0, colon);
    if (!std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.';
        }))
        return std::nullopt;
    // Checked on the whole remainder before it is split, so every part taken from it below can be
    // kept as written.
    if (!hasValidEscapes(text.substr(colon + 1)))
        return std::nullopt;

    Url url;
    url.m_scheme.resize(scheme.size());
    std::transform(scheme.begin(), scheme.end(), url.m_scheme.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });

    auto rest = text.substr(colon + 1);
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.m_fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        url.m_query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    if (rest.starts_with("//")) {
        url.m_hasAuthority = true;
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        auto authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (authority.find('@') != std::string_view::npos)
            return std::nullopt;
        const auto portColon = authority.rfind(':');
        // Only a colon with no ']' after it starts a port, so the colons inside "[::1]" stay in
        // the host, while "[::1]:8080" gives port 8080.
        if (portColon != std::string_view::npos &&
            authority.find(']', portColon) == std::string_view::npos) {
            url.m_port = parsePort(authority.substr(portColon + 1));
            if (!url.m_port)
                return std::nullopt;
            authority = authority.substr(0, portColon);
        }
        if (!authority.empty() && !isValidHost(authority))
            return std::nullopt;
        url.m_host = std::string(authority);
    }
    url.m_encodedPath = std::string(rest);

    if (url.m_scheme == "http" || url.m_scheme == "https") {
        if (url.m_host.empty() || (!url.m_encodedPath.empty() && url.m_encodedPath.front() != '/'))
            return std::nullopt;
    } else if (url.isFileURL()) {
        if ((!url.m_host.empty() && url.m_host != "localhost") || url.m_port ||
            !url.m_encodedPath.starts_with('/'))
            return std::nullopt;
    }
    return url;
}

Url Url::fileURL(const std::filesystem::path& path) {
    std::error_code ignored;
    // When absolute() fails it leaves an empty path, and the path is then used as given.
    auto absolute = std::filesystem::absolute(path, ignored);
    if (absolute.empty())
        absolute = path;
    Url url;
    url.m_scheme = "file";
    url.m_hasAuthority = true;
    url.m_encodedPath = percentEncode(absolute.string(), pathCharactersKept);
    return url;
}

std::string Url::path() const {
    return percentDecode(m_encodedPath);
}

std::string Url::lastPathComponent() const {
    auto decoded = path();
    // Trailing slashes are dropped, but never the last character, so "/a/b/" yields "b" and "///"
    // shrinks to "/", which is returned whole.
    while (decoded.size() > 1 && decoded.back() == '/')
        decoded.pop_back();
    if (decoded == "/")
        return decoded;
    const auto slash = decoded.rfind('/');
    return slash == std::string::npos ? decoded : decoded.substr(slash + 1);
}

Url Url::appendingPathComponent(std::string_view name) const {
    Url url = *this;
    if (url.m_encodedPath.empty() || url.m_encodedPath.back() != '/')
        url.m_encodedPath.push_back('/');
    // Unlike pathCharactersKept, this set leaves out '/', so the name "a/b" is encoded as "a%2Fb"
    // and stays one segment of the encoded path.
    url.m_encodedPath += percentEncode(name, "!$&'()*+,;=:@");
    return url;
}

std::string Url::absoluteString() const {
    std::string text = m_scheme + ":";
    if (m_hasAuthority) {
        text += "//" + m_host;
        if (m_port)
            text += ":" + std::to_string(*m_port);
    }
    text += m_encodedPath;
    if (m_query)
        text += "?" + *m_query;
    if (m_fragment)
        text += "#" + *m_fragment;
    return text;
}

} // namespace foundation
