#pragma once

#include <cstdint>
#include <vector>

namespace vendrel {

/// The online layer's fixed texts in six languages: per language a table
/// name + ".off" (a 16-bit count, then where strings 1..count start) and
/// name + ".bin" (the zero-ended texts, '|' standing for a line feed).
class StringManager {
public:
    static constexpr int kLanguages = 6;
    /// The highest string id there is.
    static constexpr unsigned kMaxId = 244;

    StringManager();
    ~StringManager();

    /// Loads languages 0 to 5; returns 0.
    int load();
    /// 0, or -3 / -4 when the offsets / the texts could not be allocated.
    int load(int language);
    /// The text of `id`; language -1 is the host's. "?" for an id beyond the
    /// table or a table that was not loaded.
    const char* getString(int id, int language);

    int m_count;

private:
    std::vector<uint16_t> m_offsets[kLanguages];
    std::vector<char> m_texts[kLanguages];
};

/// The text of `id` from the host's string manager.
const char* GetString(int id, int language);

} // namespace vendrel
