// The promotion page store: installation from the bundle, pages built from a
// response text, and the update pass against the promotion server.

#include "kpbhtmlViewController.h"

#include "HostLog.h"
#include "KPBResponse.h"
#include "NSURLConnection.h"
#include "NetworkSettings.h"
#include "PlatformPaths.h"
#include "UIDevice.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

const char* const GAME_CODE = "TKVB";
const char* const KPB_VERSION = "1.5.0";
// Besides picking a language, these codes form file names, folder names and server addresses, such
// as response_EN.txt, downloaded_EN.txt and RES/code/EN. Changing one makes the files already
// stored under the old code unreachable.
const char* const LANG_LIST[6] = {"EN", "FR", "DE", "IT", "SP", "JP"};

// Game codes joined by ",", for example "ABC,DEF". getDefaultDocumentsPath loads it for the
// current language, parseResponse sends it to the server, extends it through appendDownloaded and
// writes it back.
std::string downloadedGameList;

namespace {

// The set downloadGamePaid fetches for one game and language. The game is recorded as downloaded
// only when all six have been stored.
const char* const kPaidFiles[6] = {"gamedescription.txt", "icon.jpg", "scr0.jpg",
                                   "scr1.jpg",            "scr2.jpg", "splash.jpg"};

// Reads in binary so that lengths and line breaks stay as stored. On failure `text` keeps its old
// value. An existing but empty file succeeds with an empty text, which getDefaultDocumentsPath
// relies on to tell an empty download list from a first run.
bool readFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

/// Writes through a temporary file and a rename, so a reader sees the old
/// file or the new one, never half of one.
bool writeWhole(const std::string& path, const std::string& data)
{
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // The flush brings out write errors, such as a full disk, while the old file is still in
        // place. The enclosing block then closes the stream before the rename.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return false;
    }
    return true;
}

std::string documentsFolder()
{
    return PlatformFolderWithSlash(GetPlatformDocumentsPath());
}

/// Where new design files wait until they replace the installed ones.
std::string incomingFolder()
{
    return documentsFolder() + "tmp/";
}

// The path is made absolute because it is written into the pages, where a relative one would be
// resolved against the page. With the working folder /app and an empty bundle path, "." becomes
// "/app/", loses its final slash and gives "/app/html".
std::string bundleHtmlFolder()
{
    std::string bundle = PlatformFolderWithSlash(GetPlatformBundlePath());
    std::error_code ec;
    fs::path absolute = fs::absolute(bundle.empty() ? fs::path(".") : fs::path(bundle), ec);
    std::string folder = (ec ? fs::path(bundle) : absolute.lexically_normal()).string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/html";
}

// An empty list passes. Callers leave out the closing entry first, since isPlainName refuses an
// empty name.
bool allPlain(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (!kpb::isPlainName(name))
            return false;
    return true;
}

std::string country()
{
    std::string code = host::localeCountryCode();
    return code.empty() ? "XX" : code;
}

} // namespace

// Starts with "&" because rewriteBundlePages inserts it directly behind a link prefix that already
// holds a "?". Each value is percent-encoded, so a space or "&" in it cannot break the query.
std::string KPBDeviceQuery()
{
    host::UIDevice* device = host::UIDevice::currentDevice();
    std::string query = "&country=COUNTRY&udid=UDIDPHONE&d=DEVICE&f=FIRMWARE&ver=VERSION&op=IPHO";
    host::replaceAll(query, "COUNTRY", host::percentEncode(country()));
    host::replaceAll(query, "UDIDPHONE", host::percentEncode(device->uniqueIdentifier()));
    host::replaceAll(query, "DEVICE", host::percentEncode(host::hardwareMachine()));
    host::replaceAll(query, "FIRMWARE", host::percentEncode(device->systemVersion()));
    host::replaceAll(query, "VERSION", host::percentEncode(KPB_VERSION));
    return query;
}

// The order matters to rewriteBundlePages, which takes the first prefix that matches. The first
// two include the configured server, so links in a page are recognised only if they name that same
// server. The third is a bare query and matches behind any address.
std::vector<std::string> KPBLinkPrefixes()
{
    const std::string& server = host::networkSettings().promotionServer;
    return {server + "/redir/iphgame.php?g=", server + "/redir/iphonefreegames.php?fg=",
            "?kpb=1&src=promotion&link=catalogue&g="};
}

// For a documents path the folder is put in front whether or not the file exists, so the result
// also serves for writing. For a bundle path, an absolute name, or one not found in the bundle,
// comes back unchanged and is then opened relative to the working folder. A null name counts as
// empty.
void GetFileName(const char* name, bool inDocuments, std::string& output)
{
    output = name ? name : "";
    if (inDocuments) {
        output = documentsFolder() + output;
        return;
    }
    if (output.empty() || output[0] == '/')
        return;
    const std::string bundled = PlatformFolderWithSlash(GetPlatformBundlePath()) + output;
    std::error_code ec;
    if (fs::exists(bundled, ec))
        output = bundled;
}

// A language number outside 0 to 5 falls back to "EN", so the array is never read out of bounds.
std::string kpbhtmlViewController::languageCode() const
{
    return LANG_LIST[_gamelanguage >= 0 && _gamelanguage < 6 ? _gamelanguage : 0];
}

// Has to run before the other steps: it sets the folder they write to and the flags they test. A
// missing downloaded list means a first run for this language, which makes
// saveAllResToDocumentsFolder create the folders. A missing version.txt leaves the version, and
// with it the update address, to makeHTMLFromBoundle.
void kpbhtmlViewController::getDefaultDocumentsPath()
{
    defaultDocumentsPath = documentsFolder() + "html/";
    std::string text;
    if (readFile(defaultDocumentsPath + "downloaded_" + languageCode() + ".txt", text)) {
        downloadedGameList = text;
        b_running_first_time = false;
    } else {
        downloadedGameList.clear();
        b_running_first_time = true;
    }
    if (readFile(defaultDocumentsPath + "version.txt", text)) {
        versionHTML = text;
        b_dversion_must_be_read_from_bundle = false;
        // Only now, because the address contains versionHTML.
        getUpdateLinkAddress();
    } else {
        b_dversion_must_be_read_from_bundle = true;
    }
}

bool kpbhtmlViewController::makeDir(const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Success is judged by whether the folder is there afterwards, since create_directories
    // returns false for one that already existed.
    const bool made = fs::is_directory(path, ec);
    host::logf(made ? host::LOG_DEBUG : host::LOG_WARNING, "%s folder %s", made ? "made" : "cannot make",
               path.c_str());
    return made;
}

// Creates the folder tree on a first run, then copies the bundled design into the documents. An
// error on one file goes into `copied` and the loop carries on; only a failure of the walk itself,
// such as a missing source folder, ends it. b_thread_done is set in either case.
void kpbhtmlViewController::saveAllResToDocumentsFolder()
{
    const std::string documents = documentsFolder();
    if (b_running_first_time && !documents.empty()) {
        // Drops the final slash, as makeDir puts its own between folder and name.
        const std::string base = documents.substr(0, documents.size() - 1);
        makeDir(base, "tmp");
        makeDir(base, "html");
        makeDir(base + "/html", "core");
        makeDir(base + "/html/core", "RES");
        makeDir(base + "/html/core/RES", "FREE");
    }
    const fs::path source = bundleHtmlFolder() + "/core";
    const fs::path target = documents + "html/core";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string relative = it->path().lexically_relative(source).string();
        const std::string from = it->path().string();
        // Skips what lies below RES, while the RES folder itself, whose path has no slash after
        // it, is still created. Game pictures stay in the bundle, where the rewritten pages point.
        if (from.find("/RES/") != std::string::npos)
            continue;
        // The walk reaches a folder before its contents, so creating one level at a time is
        // enough. Files already present are kept; otherwise each start would put the bundled
        // design back over one installed by an update.
        const fs::path to = target / relative;
        std::error_code copied;
        if (it->is_directory(copied))
            fs::create_directory(to, copied);
        else if (!fs::exists(to, copied))
            fs::copy_file(it->path(), to, copied);
    }
    b_thread_done = true;
}

// Needed before each new text: readHeader only ever sets the refusal flag, and leaves a list as it
// was when it refuses the new one.
void kpbhtmlViewController::resetLists()
{
    filenameHTML_NEW_DESIGN.clear();
    filenameHTML.clear();
    filenamePaid.clear();
    filenameFree.clear();
    b_header_refused = false;
}

// Reads one list into the member chosen by `kind`: 0 design files, 1 pages, 2 paid codes, 3 free
// codes. Codes may have 7 bytes, file names 255. A start outside the text returns its end, so the
// reads that follow find nothing.
int kpbhtmlViewController::readHeader(int start, char separator, int kind)
{
    if (start < 0 || static_cast<size_t>(start) > response.size())
        return static_cast<int>(response.size());
    kpb::HeaderList list;
    const size_t width = kind >= 2 ? kpb::kMaxCodeLength : kpb::kMaxNameLength;
    const size_t next = kpb::readHeaderList(response, static_cast<size_t>(start), separator, width, list);
    std::vector<std::string>* target = kind == 0   ? &filenameHTML_NEW_DESIGN
                                       : kind == 1 ? &filenameHTML
                                       : kind == 2 ? &filenamePaid
                                                   : &filenameFree;
    if (list.overflow)
        b_header_refused = true;
    else
        *target = list.entries;
    return static_cast<int>(next);
}

// The three lists are read in this fixed order, each from where the one before stopped. For
// ";;a.html;;b.html;;" the page list holds "a.html", "b.html" and a closing empty entry. That last
// entry is left out of the check, since it would make every well-formed text fail. The names must
// pass here because they later become file paths.
bool kpbhtmlViewController::readLists(size_t start)
{
    int at = readHeader(static_cast<int>(start), ';', 1);
    at = readHeader(at, '#', 2);
    readHeader(at, '?', 3);
    auto used = [](const std::vector<std::string>& all) {
        return all.empty() ? all : std::vector<std::string>(all.begin(), all.end() - 1);
    };
    return !b_header_refused && allPlain(used(filenameHTML)) && allPlain(used(filenamePaid)) &&
           allPlain(used(filenameFree));
}

// Pairs page k with name k and stops at the shorter of the two, leaving out the closing name:
// three entries allow two pages. Relies on readLists having accepted the names first.
bool kpbhtmlViewController::writePages(const std::string& text)
{
    const std::vector<std::string> pages = kpb::splitPages(text);
    const std::string core = defaultDocumentsPath + "core/";
    bool wrote = false;
    // The write stands before `|| wrote`; the other way round, the first success would skip all
    // later pages.
    for (size_t k = 0; k < pages.size() && k + 1 < filenameHTML.size(); ++k)
        wrote = writeWhole(core + filenameHTML[k], pages[k]) || wrote;
    return wrote;
}

// Builds the pages from a stored response, without the network. Needs getDefaultDocumentsPath
// first, for the target folder and the version flag. True means the text was accepted, not that
// each page was written.
bool kpbhtmlViewController::makeHTMLFromBoundle(const std::string& path)
{
    std::string text;
    if (!readFile(path, text)) {
        host::logf(host::LOG_WARNING, "no promotion response file %s", path.c_str());
        return false;
    }
    response = text;
    resetLists();
    if (!readLists(0)) {
        host::logf(host::LOG_WARNING, "promotion response file %s refused: a name leaves its folder or is too long",
                   path.c_str());
        return false;
    }
    // With no version.txt installed, the bundle's version becomes the installed one. The update
    // address is built here, as getDefaultDocumentsPath could not do it without a version.
    if (b_dversion_must_be_read_from_bundle) {
        versionHTML = kpb::bundleVersion(response);
        writeWhole(defaultDocumentsPath + "version.txt", versionHTML);
        b_dversion_must_be_read_from_bundle = false;
        getUpdateLinkAddress();
    }
    // The whole text is rewritten, header included, but the names were already read from the
    // original, so file names are not affected.
    const std::string pages =
        kpb::rewriteBundlePages(response, bundleHtmlFolder(), KPBLinkPrefixes(), KPBDeviceQuery());
    writePages(pages);
    return true;
}

void kpbhtmlViewController::getUpdateLinkAddress()
{
    host::UIDevice* device = host::UIDevice::currentDevice();
    std::string query = "from=FROM&op=IPHO&country=COUNTRY&lg=LANG&udid=UDIDPHONE&ver=VERSION&d=DEVICE&f=FIRMWARE&"
                        "version=HTMLVER";
    // Values are percent-encoded: the version comes from a file the server
    // wrote, and no value may add a parameter of its own.
    host::replaceAll(query, "VERSION", host::percentEncode(KPB_VERSION));
    host::replaceAll(query, "FROM", host::percentEncode(GAME_CODE));
    host::replaceAll(query, "LANG", host::percentEncode(languageCode()));
    host::replaceAll(query, "COUNTRY", host::percentEncode(country()));
    host::replaceAll(query, "DEVICE", host::percentEncode(host::hardwareMachine()));
    host::replaceAll(query, "FIRMWARE", host::percentEncode(device->systemVersion()));
    host::replaceAll(query, "UDIDPHONE", host::percentEncode(device->uniqueIdentifier()));
    // Comes last so that nothing in the version text can be mistaken for one of the placeholders
    // replaced above.
    host::replaceAll(query, "HTMLVER", host::percentEncode(versionHTML));
    updateLinkAddress = host::networkSettings().promotionServer + "/redir/iphone150.php?" + query;
}

// Accepts only status 200 to 299, so an error page is not stored as a picture or a design file. On
// failure a file already at `destination` stays as it was.
bool kpbhtmlViewController::downloadResFromURL(const std::string& address, const std::string& destination)
{
    host::NSURLRequest request;
    request.url = address;
    long status = 0;
    std::string body;
    if (!host::NSURLConnection::sendSynchronousRequest(request, status, body) || status < 200 || status > 299) {
        host::logf(host::LOG_INFO, "promotion download failed: %s", address.c_str());
        return false;
    }
    return writeWhole(destination, body);
}

// `folder` must end with a slash, since the name is appended directly. For free games `code` is
// not used here: the caller has already put it into the name.
bool kpbhtmlViewController::downloadFileWithName(const std::string& code, const std::string& name,
                                                 const std::string& folder, bool free)
{
    const std::string& base = host::networkSettings().packageServer;
    const std::string address = free ? base + "/FREE/" + name : base + code + "/" + languageCode() + "/" + name;
    return downloadResFromURL(address, folder + name);
}

// The code is checked because it becomes a folder name and part of an address.
bool kpbhtmlViewController::downloadGamePaid(const std::string& code)
{
    if (!kpb::isPlainName(code))
        return false;
    const std::string folder = documentsFolder() + "html/core/RES";
    makeDir(folder, code);
    makeDir(folder + "/" + code, languageCode());
    const std::string target = folder + "/" + code + "/" + languageCode() + "/";
    bool all = true;
    // The download stands before `&& all`, so one failure does not stop the rest from being tried.
    // Files that did arrive are simply replaced at the next attempt.
    for (const char* name : kPaidFiles)
        all = downloadFileWithName(code, name, target, false) && all;
    return all;
}

// Free games share one folder, so the code is part of each file name. That folder is not created
// here; saveAllResToDocumentsFolder makes it on a first run.
bool kpbhtmlViewController::downloadGameFree(const std::string& code)
{
    if (!kpb::isPlainName(code))
        return false;
    const std::string folder = documentsFolder() + "html/core/RES/FREE/";
    bool all = downloadFileWithName(code, code + "_gamedescription_" + languageCode() + ".txt", folder, true);
    all = downloadFileWithName(code, code + "_icon.jpg", folder, true) && all;
    return all;
}

namespace {

/// Adds a code to the downloaded list, with a "," when the list does not
/// already end with one.
void appendDownloaded(const std::string& code)
{
    if (!downloadedGameList.empty() && downloadedGameList.back() != ',')
        downloadedGameList += ',';
    downloadedGameList += code;
}

std::vector<std::string> usedOf(const std::vector<std::string>& all)
{
    return all.empty() ? all : std::vector<std::string>(all.begin(), all.end() - 1);
}

} // namespace

// One full update: sends the lists of the local response file, then works through the reply. False
// means it stopped before a reply was accepted; later download failures still give true. It blocks
// on the network and on a condition, so it must not run on the thread that is to set b_update_done
// to 2.
bool kpbhtmlViewController::parseResponse(const std::string& path)
{
    if (b_dont_parse)
        return false;
    std::string text;
    if (!readFile(path, text) || updateLinkAddress.empty())
        return false;
    response = text;
    resetLists();
    if (!readLists(0))
        return false;

    host::NSURLRequest request;
    request.url = updateLinkAddress;
    request.method = "POST";
    request.contentType = "application/x-www-form-urlencoded";
    // Built before the reply is read, because the reply overwrites the same list members.
    request.body = "bundle=" + host::percentEncode(kpb::bundleList(usedOf(filenamePaid), usedOf(filenameFree))) +
                   "&downloaded=" + host::percentEncode(downloadedGameList);
    long status = 0;
    std::string reply;
    if (!host::NSURLConnection::sendSynchronousRequest(request, status, reply) || status < 200 || status > 299)
        return false;
    response = reply;
    resetLists();

    // A reply that does not begin with ";" announces a new design: its first
    // line is the version, then the design files behind "^".
    std::string newVersion;
    std::vector<std::string> design;
    if (response.empty() || response[0] != ';') {
        // For "1.6\r\n^^a.css^^logo.png^^\n" the line feed is at 4 and the caret at 5; the version
        // becomes "1.6" once the "\r" is removed, and the design is a.css and logo.png. A reply
        // that is empty or has no caret after its first line is refused.
        const size_t lineEnd = response.find('\n');
        const size_t caret = lineEnd == std::string::npos ? lineEnd : response.find('^', lineEnd);
        if (caret == std::string::npos)
            return false;
        newVersion = response.substr(0, lineEnd);
        if (!newVersion.empty() && newVersion.back() == '\r')
            newVersion.pop_back();
        readHeader(static_cast<int>(caret), '^', 0);
        design = usedOf(filenameHTML_NEW_DESIGN);
        if (b_header_refused || !allPlain(design))
            return false;
    }
    const size_t lists = response.find(';');
    if (lists == std::string::npos || !readLists(lists))
        return false;

    // Stays true only if every design file arrives. Otherwise neither the design nor version.txt
    // changes.
    bool pending = false;
    if (!design.empty()) {
        std::error_code ec;
        fs::create_directories(incomingFolder(), ec);
        pending = true;
        for (const std::string& name : design)
            pending = downloadResFromURL(host::networkSettings().promotionServer + "/redir/kpbhtml_res/" + name,
                                         incomingFolder() + name) &&
                      pending;
        if (!pending)
            host::logf(host::LOG_INFO, "promotion design %s not installed: a file did not arrive",
                       newVersion.c_str());
    }

    // A game counts as downloaded only once all its files have arrived, so a
    // failed download is asked for again at the next update.
    for (const std::string& code : usedOf(filenamePaid))
        if (downloadGamePaid(code))
            appendDownloaded(code);
    // Closes the codes so far before the free ones are added. appendDownloaded sees the "," and
    // adds no second one: "ABC" becomes "ABC,", then "ABC,XYZ".
    if (!filenameFree.empty() && !downloadedGameList.empty() && downloadedGameList.back() != ',')
        downloadedGameList += ',';
    for (const std::string& code : usedOf(filenameFree))
        if (downloadGameFree(code))
            appendDownloaded(code);
    // Saved before the wait below, so finished downloads are remembered even if the controller
    // goes away meanwhile. The file's existence also ends the first run for this language.
    writeWhole(defaultDocumentsPath + "downloaded_" + languageCode() + ".txt", downloadedGameList);

    writePages(kpb::rewriteReplyPages(response, bundleHtmlFolder()));

    if (pending) {
        // A handshake through b_update_done: 1 says the design files are waiting, 2 is the
        // go-ahead from another thread, 3 says they are installed.
        setUpdateDone(1);
        {
            std::unique_lock<std::mutex> lock(m_lock);
            // Testing the value inside the wait covers a 2 that was set before waiting began, as
            // well as spurious wake-ups. The lock is released before any file is copied.
            m_changed.wait(lock, [this] { return b_update_done.load() == 2 || m_stopping; });
            if (b_update_done.load() != 2)
                return true; // the controller is going away: the old design stays
        }
        const std::string core = defaultDocumentsPath + "core/";
        for (const std::string& name : design) {
            std::string data;
            if (readFile(incomingFolder() + name, data))
                writeWhole(core + name, data);
            std::error_code ec;
            fs::remove(incomingFolder() + name, ec);
        }
        // The version names the design now installed.
        writeWhole(defaultDocumentsPath + "version.txt", newVersion);
        setUpdateDone(3);
    }
    return true;
}

// The value changes under the lock that parseResponse waits with; otherwise a change between its
// test and its sleep could go unnoticed and leave it waiting.
void kpbhtmlViewController::setUpdateDone(int value)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        b_update_done = value;
    }
    m_changed.notify_all();
}

// Uses the response file for the current language, from the bundle if it is there. An update that
// fails is not reported to the caller.
void kpbhtmlViewController::startUpdateHTML()
{
    std::string path;
    GetFileName(("response_" + languageCode() + ".txt").c_str(), false, path);
    parseResponse(path);
}
