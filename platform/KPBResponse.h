#pragma once

// The text of the promotion pages: the bundle's response files and the
// promotion server's update replies share one layout. A header of name lists
// (each entry behind two separator characters, a list line ending with two
// more), then the pages between "<SEPARATOR>" marks. These helpers read and
// rewrite that text; they touch no file and no network, and never trust a
// length or a count taken from the text.

#include <cstddef>
#include <string>
#include <vector>

namespace kpb {

/// Most entries one list holds.
constexpr size_t kMaxEntries = 1024;
/// Longest page or design-file name, in bytes.
constexpr size_t kMaxNameLength = 255;
/// Longest game code, in bytes.
constexpr size_t kMaxCodeLength = 7;

/// One list of the header, as read.
struct HeaderList {
    /// Every entry read, the final (empty) one of a well-formed line included.
    std::vector<std::string> entries;
    /// Set when an entry was longer than allowed or the list too long; the
    /// entries read are then not to be used.
    bool overflow = false;

    /// The entries a list stands for: all but the last.
    std::vector<std::string> used() const;
};

/// Reads one list from `start` along its line with the separator `separator`
/// into `list`, taking entries up to `maxLength` bytes. Returns where the
/// next read starts: the fourth separator of a "four in a row" end, or the
/// first byte after the run of line breaks that ends the line (the end of
/// the text when there is none).
size_t readHeaderList(const std::string& text, size_t start, char separator, size_t maxLength, HeaderList& list);

/// The package version at the end of a bundle response file: the text after
/// its last "=" up to the end of that line (a line feed or a byte 0x0E), at
/// most 19 bytes. Empty when there is no "=".
std::string bundleVersion(const std::string& text);

/// The pages of a text: the pieces between the first and the last
/// "<SEPARATOR>", in order.
std::vector<std::string> splitPages(const std::string& text);

/// True for a name that stays in its folder: not empty, not "." or "..",
/// no "/", "\\", NUL or other control byte, and no "..".
bool isPlainName(const std::string& name);

/// Inserts `folder` + "/" before every "RES/" that begins more than 5 bytes
/// before the end, and the device query after every link prefix that begins
/// more than 80 bytes before the end (prefixes tested in the given order).
std::string rewriteBundlePages(const std::string& text, const std::string& folder,
                               const std::vector<std::string>& linkPrefixes, const std::string& deviceQuery);

/// Turns every "RE_/" that begins more than 5 bytes before the end into
/// `folder` + "/RES/".
std::string rewriteReplyPages(const std::string& text, const std::string& folder);

/// The bundle list sent with the update request: each listed code followed
/// by "," (a single "," when there is none), one more "," when there are
/// free codes, then the free codes joined by ",".
std::string bundleList(const std::vector<std::string>& listed, const std::vector<std::string>& free);

} // namespace kpb
