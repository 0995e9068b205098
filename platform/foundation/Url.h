//===- platform/foundation/Url.h - File and web addresses ------------------===//
//
// `Url` is an address the program hands around: a file on this machine
// ("file:///home/a/Documents/x.mlmodel"), a web resource ("https://host/x"), or a
// scheme-only address such as "app-settings:" that names something to open.
//
// parse() accepts only well-formed text: a scheme of letters, digits, '+', '-'
// and '.', starting with a letter; no spaces, control or non-ASCII characters;
// every '%' followed by two hex digits. http and https need a host; file URLs
// need an absolute path and no host other than "localhost". The scheme is kept
// in lower case; everything else is kept as written, so absoluteString() gives
// back the parsed text (with the scheme lower-cased).
//
// path() and lastPathComponent() are percent-decoded; appendingPathComponent()
// percent-encodes the name it is given.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class Url {
public:
    static std::optional<Url> parse(std::string_view text);
    // A file URL for the path, made absolute against the current folder.
    static Url fileURL(const std::filesystem::path& path);

    bool isFileURL() const { return m_scheme == "file"; }
    const std::string& scheme() const { return m_scheme; }
    // Empty when the address has no host (file URLs, "app-settings:").
    const std::string& host() const { return m_host; }
    std::optional<int> port() const { return m_port; }
    // Decoded path; empty when there is none ("app-settings:", "https://host").
    std::string path() const;
    std::optional<std::string> query() const { return m_query; }
    // The last segment of path(), "/" for the root path, empty without a path.
    std::string lastPathComponent() const;
    // The path as a file-system path; meaningful for file URLs.
    std::filesystem::path filePath() const { return path(); }

    Url appendingPathComponent(std::string_view name) const;
    std::string absoluteString() const;

    friend bool operator==(const Url&, const Url&) = default;

private:
    Url() = default;

    std::string m_scheme;
    bool m_hasAuthority = false;
    std::string m_host;
    std::optional<int> m_port;
    std::string m_encodedPath;
    std::optional<std::string> m_query;
    std::optional<std::string> m_fragment;
};

} // namespace foundation
