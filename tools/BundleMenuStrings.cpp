#include "BundleMenuStrings.h"

#include <string>
#include <utility>

namespace bundlemenus {
namespace {

/// Index in pack 1 and the English text; the Latin languages that have a
/// translation below use it.
struct MenuText {
    int index;
    const char* text[5]; // English, French, German, Italian, Spanish
};

const MenuText kTexts[] = {
    { 8, { "Continue", "Continuer", "Weiter", "Continua", "Continuar" } },
    { 9, { "New game", "Nouvelle partie", "Neues Spiel", "Nuova partita", "Nueva partida" } },
    { 10, { "Choose level", "Niveaux", "Level", "Livelli", "Niveles" } },
    { 11, { "Options", "Options", "Optionen", "Opzioni", "Opciones" } },
    { 12, { "Online", "En ligne", "Online", "Online", "En linea" } },
    { 33, { "Tap to start", "Touchez pour jouer", "Tippen zum Start", "Tocca per iniziare", "Toca para empezar" } },
    { 40, { "Easy", "Facile", "Leicht", "Facile", "Facil" } },
    { 41, { "Normal", "Normal", "Normal", "Normale", "Normal" } },
    { 42, { "Hard", "Difficile", "Schwer", "Difficile", "Dificil" } },
    { 46, { "Mini-games", "Mini-jeux", "Minispiele", "Minigiochi", "Minijuegos" } },
    { 47, { "Choose the difficulty", "Choisissez la difficulte", "Schwierigkeit waehlen",
            "Scegli la difficolta", "Elige la dificultad" } },
    { 48, { "Sound", "Son", "Ton", "Suono", "Sonido" } },
    { 49, { "Controls", "Commandes", "Steuerung", "Comandi", "Controles" } },
    { 58, { "Language", "Langue", "Sprache", "Lingua", "Idioma" } },
    { 77, { "Master", "General", "Gesamt", "Generale", "General" } },
    { 78, { "Effects", "Effets", "Effekte", "Effetti", "Efectos" } },
    { 79, { "Music", "Musique", "Musik", "Musica", "Musica" } },
    { 80, { "OK", "OK", "OK", "OK", "OK" } },
    { 89, { "Pad", "Croix", "Kreuz", "Croce", "Cruceta" } },
    { 90, { "Stick", "Stick", "Stick", "Stick", "Stick" } },
    { 92, { "Yes", "Oui", "Ja", "Si", "Si" } },
    { 93, { "No", "Non", "Nein", "No", "No" } },
    { 101, { "Start a new game over the saved one?", "Commencer une nouvelle partie ?", "Neues Spiel beginnen?",
             "Iniziare una nuova partita?", "Empezar una nueva partida?" } },
    { 102, { "Choose your language", "Choisissez la langue", "Sprache waehlen", "Scegli la lingua",
             "Elige el idioma" } },
    { 61, { "Start", "Jouer", "Start", "Gioca", "Jugar" } },
    { 111, { "Levels", "Niveaux", "Level", "Livelli", "Niveles" } },
    { 124, { "Information", "Informations", "Info", "Informazioni", "Informacion" } },
};

} // namespace

void addMenuStrings(int language, std::map<int, fixtures::StringPackDesc>& packs)
{
    fixtures::StringPackDesc& pack = packs[1];
    const int latin = language >= 0 && language < 5 ? language : 0;
    for (const MenuText& t : kTexts) {
        if (static_cast<int>(pack.size()) <= t.index)
            pack.resize(static_cast<size_t>(t.index) + 1, fixtures::utf16(""));
        pack[static_cast<size_t>(t.index)] = fixtures::utf16(t.text[latin]);
    }
    // The level names (indices 18 to 31), the same in every language.
    for (int level = 0; level < 14; ++level)
        pack[static_cast<size_t>(18 + level)] = fixtures::utf16("Level " + std::to_string(level + 1));
}

} // namespace bundlemenus
