#pragma once

// Stand-in: the real string manager loads the string packs and fonts of the
// eight languages and draws texts. This one keeps the current language and
// records which languages were loaded.
class StringManager {
public:
    enum { LANGUAGE_COUNT = 8 };

    /// Loads every string pack of a language.
    void LoadString(int language);
    /// Makes the fonts load again for the current language; returns 0.
    int RefreshPacks(int);

    /// The current language 0-7: English, French, German, Italian, Spanish, Korean, Japanese, Chinese.
    int m_nLanguage = 0;
    /// Stand-in: languages whose strings were loaded.
    bool m_bLoaded[LANGUAGE_COUNT] = {};
};
