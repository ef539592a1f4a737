/*
 * Loads each language's offsets and texts into memory and hands out pointers into those tables.
 * Both loads clear a language's tables before filling them, so a failed load leaves getString
 * answering "?". A returned pointer stays good only until that language is loaded again or the
 * manager is destroyed.
 */
#include "VendrelStringManager.h"

#include "CVendrelMemoryStream.h"
#include "VendrelHost.h"

#include <cstdio>
#include <new>

namespace vendrel {

namespace {
// Indexed by language number; languages 0 and 1 both load the "EN" table.
const char* const kTableNames[StringManager::kLanguages] = {"EN", "EN", "DE", "FR", "IT", "SP"};
} // namespace

StringManager::StringManager() : m_count(0) {}

StringManager::~StringManager() {}

int StringManager::load()
{
    for (int language = 0; language < kLanguages; ++language)
        load(language);
    return 0;
}

int StringManager::load(int language)
{
    if (language < 0 || language >= kLanguages)
        return 0;
    std::vector<uint16_t>& offsets = m_offsets[language];
    std::vector<char>& texts = m_texts[language];
    offsets.clear();
    texts.clear();
    char name[16];

    std::snprintf(name, sizeof name, "%s.off", kTableNames[language]);
    CVendrelMemoryStream index(name);
    const int count = index.ReadShortLE();
    // A count beyond the offsets the record holds is cut to those it holds.
    const int held = (index.GetLength() - index.GetPosition()) / 2;
    const int n = count < 0 ? 0 : count < held ? count : held;
    // One member serves all languages, so it holds the count of the language loaded last.
    m_count = n;
    try {
        offsets.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        return -3;
    }
    for (int k = 0; k < n; ++k)
        offsets[size_t(k)] = uint16_t(index.ReadUShortLE());
    index.Close();

    std::snprintf(name, sizeof name, "%s.bin", kTableNames[language]);
    CVendrelMemoryStream text(name);
    const int length = text.GetLength();
    if (length <= 0)
        return 0;
    try {
        // One zero more, so that the last text ends even in a damaged table.
        texts.assign(size_t(length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        return -4;
    }
    text.Read(texts.data(), length);
    text.Close();
    // Replaced once here, so getString can return the stored text without copying it.
    for (char& c : texts)
        if (c == '|')
            c = '\n';
    return 0;
}

const char* StringManager::getString(int id, int language)
{
    // The cast makes a negative id huge, so one comparison refuses both ends.
    if (unsigned(id) > kMaxId)
        return "?";
    if (language == -1)
        language = GetHostLanguage();
    if (language < 0 || language >= kLanguages || m_texts[language].empty())
        return "?";
    const std::vector<uint16_t>& offsets = m_offsets[language];
    // String 0 starts the table and has no offset of its own, so the others sit one lower: id 3
    // uses offsets[2].
    if (id == 0)
        return m_texts[language].data();
    if (size_t(id) > offsets.size() || offsets[size_t(id - 1)] >= m_texts[language].size())
        return "?";
    return m_texts[language].data() + offsets[size_t(id - 1)];
}

const char* GetString(int id, int language)
{
    StringManager* strings = GetHostStringManager();
    return strings ? strings->getString(id, language) : "?";
}

} // namespace vendrel
