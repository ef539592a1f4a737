/*
 * Fills the menu part of one language's string table: fixed tables of texts are converted to
 * UTF-16 and written into packs 1, 4, 21, 22 and 23 of the map the caller passes in. The menu
 * captions and the mini-game loading line follow the language, while the achievements, help pages,
 * credits and level names are the same English text for every language. Texts are placed in two
 * ways: by an explicit index, which replaces what stood there, or by appending, where the order of
 * the array decides the position.
 */
#include "BundleMenuStrings.h"

#include <string>
#include <utility>

namespace bundlemenus {
namespace {

/// Index in pack 1 and the English text; the Latin languages that have a
/// translation below use it.
struct MenuText {
    // Zero-based and never negative, since it is cast to size_t to address the pack. No two rows
    // share an index; with a duplicate the later row would silently win. Indices 18 to 31 must
    // stay out of the table, because addMenuStrings writes the level names over them at its end.
    int index;
    // The column is the language number itself, 0 to 4, so a sixth language needs a wider array, a
    // text in each row and a higher limit in addMenuStrings. A row with fewer than five texts
    // would still compile and leave null pointers in the remaining columns, so a word that needs
    // no translation is repeated, as with "OK" at index 80.
    const char* text[5]; // English, French, German, Italian, Spanish
};

// Rows may stand in any order: they are grouped by menu, not sorted, and 124 comes before 1. The
// highest index, 127, sets the least length pack 1 can end up with, 128 entries. Indices that no
// row names, such as 2 or 6, keep what the pack already held, or become empty strings if the pack
// had to grow past them.
const MenuText kTexts[] = {
    { 7, { "Skip", "Passer", "Weiter", "Salta", "Saltar" } },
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
    // The menus of a stage and of a mini-game.
    { 1, { "Restart level", "Recommencer", "Neustart", "Ricomincia", "Reiniciar" } },
    { 3, { "Help", "Aide", "Hilfe", "Aiuto", "Ayuda" } },
    { 4, { "Title screen", "Ecran titre", "Titelbild", "Schermata iniziale", "Pantalla de titulo" } },
    { 13, { "Our games", "Autres jeux", "Mehr Spiele", "Piu giochi", "Mas juegos" } },
    { 16, { "Game over", "Partie terminee", "Spiel vorbei", "Fine del gioco", "Fin del juego" } },
    { 34, { "Tap for the mini-game", "Touchez pour le mini-jeu", "Tippen zum Minispiel", "Tocca per il minigioco",
            "Toca para el minijuego" } },
    { 35, { "Tap to go on", "Touchez pour continuer", "Tippen zum Weiterspielen", "Tocca per continuare",
            "Toca para seguir" } },
    { 59, { "Reset", "Remettre", "Zuruecksetzen", "Ripristina", "Restablecer" } },
    { 60, { "Done", "Fini", "Fertig", "Fatto", "Hecho" } },
    // The mini-game chooser's slides: basketball, dancing, archery.
    { 62, { "Basketball", "Basket", "Basketball", "Pallacanestro", "Baloncesto" } },
    { 63, { "Dancing", "Danse", "Tanzen", "Ballo", "Baile" } },
    { 64, { "Archery", "Tir a l'arc", "Bogenschiessen", "Tiro con l'arco", "Tiro con arco" } },
    { 66, { "Level", "Niveau", "Level", "Livello", "Nivel" } },
    { 81, { "Level clear", "Niveau fini", "Geschafft!", "Completato!", "Superado!" } },
    { 82, { "Results", "Resultats", "Ergebnis", "Risultati", "Resultados" } },
    { 87, { "Layout", "Disposition", "Anordnung", "Disposizione", "Disposicion" } },
    { 95, { "Playlists", "Listes", "Playlists", "Playlist", "Listas" } },
    { 96, { "Albums", "Albums", "Alben", "Album", "Albumes" } },
    { 97, { "Artists", "Artistes", "Kuenstler", "Artisti", "Artistas" } },
    { 98, { "Songs", "Titres", "Titel", "Brani", "Canciones" } },
    { 99, { "Restart the level from its start?", "Recommencer le niveau ?", "Level neu starten?",
            "Ricominciare il livello?", "Reiniciar el nivel?" } },
    { 100, { "Leave for the title screen?", "Retourner a l'ecran titre ?", "Zum Titelbild?",
             "Tornare alla schermata iniziale?", "Volver a la pantalla de titulo?" } },
    { 104, { "Credits", "Credits", "Abspann", "Crediti", "Creditos" } },
    { 105, { "Trophies", "Succes", "Erfolge", "Obiettivi", "Logros" } },
    { 116, { "Checkpoint", "Point de controle", "Kontrollpunkt", "Checkpoint", "Punto de control" } },
    { 117, { "Go back to the last checkpoint?", "Revenir au dernier point de controle ?",
             "Zum letzten Kontrollpunkt?", "Tornare all'ultimo checkpoint?", "Volver al ultimo punto de control?" } },
    { 118, { "Play again", "Rejouer", "Nochmal", "Rigioca", "Jugar otra vez" } },
    { 119, { "Play this mini-game again?", "Rejouer ce mini-jeu ?", "Dieses Minispiel nochmal?",
             "Rigiocare questo minigioco?", "Jugar otra vez este minijuego?" } },
    { 123, { "Continue from the start of the level?", "Continuer depuis le debut du niveau ?",
             "Vom Levelanfang weiterspielen?", "Continuare dall'inizio del livello?",
             "Continuar desde el inicio del nivel?" } },
    { 127, { "Information", "Informations", "Info", "Informazioni", "Informacion" } },
    // The mini-games: the level-up, time-up and result captions, the dancing
    // game's turn, the description pages and their title.
    { 5, { "Level up!", "Niveau superieur !", "Level aufgestiegen!", "Livello superiore!", "Subes de nivel!" } },
    { 17, { "Time up!", "Temps ecoule !", "Zeit um!", "Tempo scaduto!", "Se acabo el tiempo!" } },
    { 67, { "Result", "Resultat", "Ergebnis", "Risultato", "Resultado" } },
    { 68, { "Time:", "Temps :", "Zeit:", "Tempo:", "Tiempo:" } },
    { 69, { "Listen!", "Ecoutez !", "Hoer zu!", "Ascolta!", "Escucha!" } },
    { 70, { "Your turn!", "A vous !", "Du bist dran!", "Tocca a te!", "Tu turno!" } },
    { 72, { "Wrong note!", "Fausse note !", "Falscher Ton!", "Nota sbagliata!", "Nota equivocada!" } },
    { 74, { "Good!", "Bien !", "Gut!", "Bene!", "Bien!" } },
    { 76, { "Perfect!", "Parfait !", "Perfekt!", "Perfetto!", "Perfecto!" } },
    { 107, { "Put a finger on the ball, flick it up toward the hoop and let go. Every basket scores 10.",
             "Posez un doigt sur le ballon, lancez-le vers le panier et lachez. Chaque panier vaut 10.",
             "Finger auf den Ball, nach oben zum Korb schnippen und loslassen. Jeder Korb zaehlt 10.",
             "Metti un dito sulla palla, lanciala verso il canestro e lascia. Ogni canestro vale 10.",
             "Pon un dedo en el balon, lanzalo hacia la canasta y suelta. Cada canasta vale 10." } },
    { 108, { "Watch the dancer, then play his notes back on the four buttons. Quick and right scores most.",
             "Regardez le danseur, puis rejouez ses notes sur les quatre boutons.",
             "Schau dem Taenzer zu und spiele seine Toene auf den vier Tasten nach.",
             "Guarda il ballerino, poi ripeti le sue note sui quattro tasti.",
             "Mira al bailarin y repite sus notas con los cuatro botones." } },
    { 109, { "Drag down below the bow to draw it and let go to shoot. The nearer the centre, the more points.",
             "Tirez vers le bas sous l'arc pour le bander et lachez pour tirer.",
             "Unter dem Bogen nach unten ziehen und loslassen zum Schiessen.",
             "Trascina in basso sotto l'arco per tenderlo e lascia per tirare.",
             "Arrastra hacia abajo bajo el arco para tensarlo y suelta para disparar." } },
    { 110, { "Tilt the device to keep the rider on the rocking horse. Every ride he lasts is a level.",
             "Inclinez l'appareil pour garder le cavalier en selle.",
             "Neige das Geraet, damit der Reiter im Sattel bleibt.",
             "Inclina il dispositivo per tenere il cavaliere in sella.",
             "Inclina el aparato para mantener al jinete en la silla." } },
    { 115, { "How to play", "Comment jouer", "So wird gespielt", "Come si gioca", "Como se juega" } },
    { 126, { "Top level! Time up!", "Niveau max ! Temps ecoule !", "Hoechstes Level! Zeit um!",
             "Livello massimo! Tempo scaduto!", "Nivel maximo! Se acabo el tiempo!" } },
};

/// The loading screen of a mini-game between stages (pack 4, index 18).
const char* const kMiniGameLoading[5] = { "Mini-game!", "Mini-jeu !", "Minispiel!", "Minigioco!", "Minijuego!" };

/// Names of the fourteen achievements (pack 22 from index 0; the first 13 are the notices' names).
const char* const kAchievementNames[14] = {
    "First steps", "Coin keeper", "Rope swinger", "Box breaker", "Cart rider", "Archer", "Balancer",
    "Dancer", "Hoop shooter", "Boss bane", "Collector", "Explorer", "Champion", "All-rounder",
};

/// The help pages (pack 23), by index: the text over the pad and the stick
/// (0), the texts below them (1 the stick's, 2 the pad's), the texts under
/// the context button (3) and the hit button (4), the texts of the last three
/// pages (5 coins, 6 gestures, 7 hearts) and their titles (8 gestures,
/// 9 hearts, 10 coins).
const char* const kHelp[11] = {
    "Move with the pad on the left.",
    "Or steer with the stick.",
    "Or slide a finger.",
    "Tap USE by a switch to work it.",
    "Tap HIT to attack and JUMP to jump.",
    "Collect coins: every hundred is a life.",
    "Follow the marks on the screen.",
    "Each heart is a hit you can take.",
    "Gestures",
    "Hearts",
    "Coins",
};

/// The names of the level chooser's eleven levels.
const char* const kLevelNames[11] = {
    "The village green", "Over the rooftops", "The rope bridges", "The misty river", "The swamp",
    "The witches' town", "The farm and the palace", "The forest road", "The witches' sky", "The dungeon",
    "The dragon's mountain",
};

/// A few credit lines (pack 21); the third is the version line.
const char* const kCredits[6] = {
    "Thorsk", "A sample bundle", "Version", "Code", "The Thorsk developers", "Thank you for playing",
};

} // namespace

// Call it once for a given map: packs 21 and 23 are appended to, so a second call would add their
// texts again. Packs 4 and 22 are set to a fixed length, so code that stores texts at higher
// indices there has to run afterwards or its entries are lost. A pack that is not in the map yet
// is created empty by operator[].
void addMenuStrings(int language, std::map<int, fixtures::StringPackDesc>& packs)
{
    // This reference is used again at the end for the level names, after four more packs have been
    // looked up and perhaps inserted. That works because std::map does not move its elements on
    // insertion; in a container that relocates them, such as a vector, it would dangle. The names
    // go to 18 + level, so level 0 lands at 18 and level 11 at 29 as "Level 12".
    fixtures::StringPackDesc& pack = packs[1];
    // Chooses the column for the five-language tables. Languages 5 to 7, and any number out of
    // range, fall back to English: language 3 gives "Continua" at index 8, language 6 gives
    // "Continue". Without the limit the lookup would read past the end of the row.
    const int latin = language >= 0 && language < 5 ? language : 0;
    for (const MenuText& t : kTexts) {
        // Grows the pack only when the index lies past its end, so a row with a small index never
        // shortens it. From an empty pack the first row (7) makes 8 entries, the row for 33 makes
        // 34, and the later row for 1 leaves the length alone. The level names below write indices
        // 18 to 31 without a check of their own and rely on this loop having grown the pack beyond
        // them.
        if (static_cast<int>(pack.size()) <= t.index)
            pack.resize(static_cast<size_t>(t.index) + 1, fixtures::utf16(""));
        pack[static_cast<size_t>(t.index)] = fixtures::utf16(t.text[latin]);
    }
    // Achievements: names 0-13, descriptions 14-27, the unlock notice 28; in English.
    fixtures::StringPackDesc& achievements = packs[22];
    // The length becomes exactly 29, which keeps the plain indexing below in range, since 28 is
    // the highest index written.
    achievements.resize(29, fixtures::utf16(""));
    // A name and its description sit 14 entries apart: for n = 3, entry 3 gets "Box breaker" and
    // entry 17 "Earned as Box breaker." Another achievement would shift the descriptions and the
    // notice, so this count, the offset 14, the length 29 and the index 28 have to change
    // together.
    for (int n = 0; n < 14; ++n) {
        achievements[static_cast<size_t>(n)] = fixtures::utf16(kAchievementNames[n]);
        // The name is wrapped in a std::string because + cannot join two character pointers.
        achievements[static_cast<size_t>(14 + n)] =
            fixtures::utf16("Earned as " + std::string(kAchievementNames[n]) + ".");
    }
    achievements[28] = fixtures::utf16("Trophy won");
    fixtures::StringPackDesc& help = packs[23];
    // Appending makes a text's place in kHelp its index in pack 23 only while the pack is empty
    // beforehand; then "Gestures" lands at 8 and "Coins" at 10.
    for (const char* text : kHelp)
        help.push_back(fixtures::utf16(text));
    fixtures::StringPackDesc& credits = packs[21];
    // The same condition holds here: "Version" gets index 2 only if nothing was in pack 21 before.
    for (const char* line : kCredits)
        credits.push_back(fixtures::utf16(line));
    fixtures::StringPackDesc& miniGames = packs[4];
    // Index 18 is the last of these 19 entries; any new ones before it are empty strings.
    miniGames.resize(19, fixtures::utf16(""));
    miniGames[18] = fixtures::utf16(kMiniGameLoading[latin]);
    // The level names (indices 18 to 31), the same in every language: the
    // chooser's eleven levels by name, the rest by number.
    for (int level = 0; level < 14; ++level)
        pack[static_cast<size_t>(18 + level)] =
            fixtures::utf16(level < 11 ? kLevelNames[level] : "Level " + std::to_string(level + 1));
}

} // namespace bundlemenus
