// The sample bundle's string tables, one per language: a few menu words in
// pack 0 (translated for the Latin languages, English elsewhere), the intro
// movie's subtitles in pack 5, the sample stage's dialogue lines in pack 2
// and the achievement notices of pack 22 (ids 0x5800 to 0x580C), in English.

#include "BundleArt.h"
#include "BundleMenuStrings.h"
#include "BundleMovies.h"
#include "BundleParts.h"
#include "StringTableWriter.h"

namespace {

using fixtures::utf16;

const char* const kFiles[8] = {"EN", "FR", "DE", "IT", "ES", "KO", "JA", "ZH"};

const char* const kMenu[5][10] = {
    {"New game", "Continue", "Options", "Help", "Yes", "No", "Loading", "Pause", "Resume", "Quit"},
    {"Nouvelle partie", "Continuer", "Options", "Aide", "Oui", "Non", "Chargement", "Pause", "Reprendre",
     "Quitter"},
    {"Neues Spiel", "Weiter", "Optionen", "Hilfe", "Ja", "Nein", "Laden", "Pause", "Fortsetzen", "Beenden"},
    {"Nuova partita", "Continua", "Opzioni", "Aiuto", "S\xc3\xac", "No", "Caricamento", "Pausa", "Riprendi",
     "Esci"},
    {"Nueva partida", "Continuar", "Opciones", "Ayuda", "S\xc3\xad", "No", "Cargando", "Pausa", "Reanudar",
     "Salir"},
};

const char* const kAchievements[13] = {
    "First steps", "Coin keeper", "Rope swinger", "Box breaker", "Cart rider", "Archer", "Balancer",
    "Dancer", "Hoop shooter", "Boss bane", "Collector", "Explorer", "Champion",
};

/// What the speakers of the sample stage's cinematics say (pack 2; the
/// opening cinematic's rock speaks line 0). A line is one page of the
/// dialogue box: at most three lines of its width.
const char* const kDialogue[1] = {
    "The rock: Welcome, hero! Climb the slope, and mind the farmer's rake.",
};

bool writeStrings(BundleArchives& bundle)
{
    for (int language = 0; language < 8; ++language) {
        std::map<int, fixtures::StringPackDesc> packs;
        for (const char* word : kMenu[language < 5 ? language : 0])
            packs[0].push_back(utf16(word));
        for (int line = 0; line < 12; ++line)
            packs[5].push_back(utf16(bundlemovies::subtitleLine(language, line)));
        for (const char* name : kAchievements)
            packs[22].push_back(utf16(name));
        for (const char* line : kDialogue)
            packs[2].push_back(utf16(line));
        bundlemenus::addMenuStrings(language, packs);
        bundle.add("strings.bar", std::string("strings/") + kFiles[language] + ".bar",
                   bundleart::bytesToString(fixtures::makeStringTable(packs)));
    }
    return true;
}

RegisterBundlePart part("strings", &writeStrings);

} // namespace
