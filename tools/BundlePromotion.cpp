// The promotion pages of the sample bundle: the page package under
// "html/core" (start page, style sheet, a banner under "RES"), and one
// response file per promotion language, "response_LANG.txt", whose pages the
// game builds on the first showing. The "back" links lead to the default
// address that closes the pages. All texts are our own.

#include "BundleParts.h"
#include "PngJpegFixtures.h"
#include "PromotionWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// Texts of one response file. The code goes only into the file's name; the other three are pasted
// unescaped into the HTML, so they have to be valid markup as they stand.
struct Language {
    const char* code;
    const char* games;
    const char* free;
    const char* back;
};

// UTF-8 bytes. A hex escape swallows every hex digit that follows it, so a literal is split where
// the next letter is one: "\xa9" "ateurs" would otherwise read the "a" as part of the escape.
const Language kLanguages[6] = {
    {"EN", "Games from the makers of Thorsk", "Free to try", "Back to the game"},
    {"FR", "Les jeux des cr\xc3\xa9" "ateurs de Thorsk", "\xc3\x80 essayer gratuitement", "Retour au jeu"},
    {"DE", "Spiele von den Machern von Thorsk", "Kostenlos testen", "Zur\xc3\xbc" "ck zum Spiel"},
    {"IT", "Giochi dagli autori di Thorsk", "Prova gratis", "Torna al gioco"},
    {"SP", "Juegos de los creadores de Thorsk", "Prueba gratis", "Volver al juego"},
    {"JP", "\xe3\x82\xbd\xe3\x83\xbc\xe3\x82\xb9\xe3\x82\xaf\xe3\x81\xae\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0",
     "\xe7\x84\xa1\xe6\x96\x99", "\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x81\xab\xe6\x88\xbb\xe3\x82\x8b"},
};

bool writeFile(const fs::path& path, const std::string& data)
{
    // A failure to create the folders is not tested here: the stream then fails to open, the write
    // leaves it failed, and the check below reports it.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // Binary mode keeps the PNG's bytes from newline translation on Windows.
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
        std::cerr << "make_bundle: cannot write " << path << "\n";
        return false;
    }
    return true;
}

/// A 64 x 16 banner: a warm gradient with a darker band.
std::string banner()
{
    const int width = 64, height = 16;
    fixtures::Bytes rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool band = y >= 6 && y < 10;
            // The gradient stays within a byte: at x = 63 red is 223 and green 153. The band
            // covers rows 6 to 9.
            rgb.push_back(static_cast<uint8_t>(band ? 60 : 160 + x));
            rgb.push_back(static_cast<uint8_t>(band ? 40 : 90 + x));
            rgb.push_back(static_cast<uint8_t>(band ? 30 : 40));
        }
    const fixtures::Bytes png = fixtures::makePng(width, height, rgb, fixtures::PngOptions());
    // Built from a range, as a PNG holds zero bytes that would end a C string.
    return std::string(png.begin(), png.end());
}

// Writes loose files only, leaving the archives alone. The first failure returns false, and files
// written before it stay on disk.
bool writePromotion(BundleArchives& bundle)
{
    const fs::path core = bundle.dir / "html" / "core";
    // The same address is spelt out in the games page's back link below, so change both together.
    for (const auto& file : fixtures::promotionPagePackage("Thorsk", "http://www.thorsk.invalid/redir/back"))
        if (!writeFile(core / file.first, file.second))
            return false;
    if (!writeFile(core / "RES" / "banner.png", banner()))
        return false;
    for (const Language& language : kLanguages) {
        fixtures::PromotionResponse response;
        // In the order of the pages below, whose links to each other use these names.
        response.pageNames = {"games.htm", "free.htm"};
        response.pages = {
            std::string("<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>") +
                "<img src=\"RES/banner.png\"><h1>" + language.games + "</h1>"
                "<p>Thorsk: the valley, the keepers, the long road to the peaks.</p>"
                "<p><a href=\"free.htm\">" + language.free + "</a></p>"
                "<p><a href=\"http://www.thorsk.invalid/redir/back\">" + language.back + "</a></p></body></html>\n",
            std::string("<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>") +
                "<h1>" + language.free + "</h1><p>Nothing to try yet.</p>"
                "<p><a href=\"games.htm\">" + language.games + "</a></p></body></html>\n",
        };
        response.packageVersion = "1.0";
        if (!writeFile(bundle.dir / (std::string("response_") + language.code + ".txt"), response.text()))
            return false;
    }
    return true;
}

RegisterBundlePart part("promotion", &writePromotion);

} // namespace
