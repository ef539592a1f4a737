#include "UIWebView.h"

#include "CleanSpawn.h"
#include "HostLog.h"
#include "NSURLConnection.h"
#include "PageExchange.h"
#include "PageFiles.h"
#include "PageRenderer.h"
#include "PageRendererBudget.h"
#include "RunLoop.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace host {

namespace {

int64_t monotonicMillis()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/// The program started as the page renderer in place of the one beside
/// the executable; empty for that one.
std::string& rendererProgram()
{
    static std::string program;
    return program;
}

/// The page renderer's path: beside this program's executable.
std::string rendererPath()
{
    if (!rendererProgram().empty())
        return rendererProgram();
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return std::string();
    std::string path(self, static_cast<size_t>(n));
    path.erase(path.rfind('/') + 1);
    return path + page_renderer::kFileName;
}

/// The whole of a file from its start, mapped for reading, when it holds at
/// most `limit` bytes: the answer is read where it lies, not copied first.
class MappedFile {
public:
    MappedFile(int fd, size_t limit)
    {
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit)
            return;
        m_ok = true;
        if (st.st_size == 0)
            return;
        void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            m_ok = false;
            return;
        }
        m_data = data;
        m_size = static_cast<size_t>(st.st_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile()
    {
        if (m_data)
            munmap(m_data, m_size);
    }
    bool ok() const { return m_ok; }
    std::string_view bytes() const { return std::string_view(static_cast<const char*>(m_data), m_size); }

private:
    bool m_ok = false;
    void* m_data = nullptr;
    size_t m_size = 0;
};

/// Text the renderer wrote, in printable letters.
std::string printableText(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c >= ' ' && c <= '~' ? c : '?';
    return out;
}

/// A refused page's reason as the renderer wrote it.
std::string printable(const std::string& text)
{
    const std::string out = printableText(text.substr(0, 200));
    return out.empty() ? "page refused" : out;
}

/// What of the renderer's standard error reaches the game's log, for one
/// page: a renderer writes a line or two, a sanitized one's report some
/// dozens. Past this it is not read, and a renderer that goes on writing
/// waits once the pipe is full, until its deadline ends it.
const size_t kMaxRendererLogBytes = 16384;
const int kMaxRendererLogLines = 100;

} // namespace

/// A page being laid out by the renderer process, which leads a process
/// group of its own: whatever it may have started goes with it.
struct UIWebView::Render {
    std::string url;
    int width = 0;
    pid_t pid = -1;
    /// The file the renderer writes its answer to.
    int answer = -1;
    /// The pipe the renderer's standard error is read from (its own, never
    /// the game's: what it sets on it reaches no one else), and what was
    /// read of it.
    int errors = -1;
    std::string errorText;
    int64_t deadline = 0;
    std::shared_ptr<NSTimer> poll;

    /// Reads what the renderer has written to its standard error, up to
    /// the bound, without waiting.
    void readErrors()
    {
        char buffer[4096];
        while (errors >= 0 && errorText.size() < kMaxRendererLogBytes) {
            const ssize_t n = read(errors, buffer, std::min(sizeof buffer, kMaxRendererLogBytes - errorText.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            errorText.append(buffer, static_cast<size_t>(n));
        }
    }

    /// Writes the renderer's standard error into the log, a line at a time.
    void logErrors()
    {
        readErrors();
        char more = 0;
        const bool cut = errors >= 0 && errorText.size() >= kMaxRendererLogBytes && read(errors, &more, 1) == 1;
        int lines = 0;
        for (size_t at = 0; at < errorText.size() && lines < kMaxRendererLogLines;) {
            const size_t end = std::min(errorText.find('\n', at), errorText.size());
            if (end > at) {
                logf(LOG_WARNING, "page renderer: %s", printableText(errorText.substr(at, end - at)).c_str());
                ++lines;
            }
            at = end + 1;
        }
        if (cut || lines == kMaxRendererLogLines)
            logf(LOG_WARNING, "page renderer: the rest of its standard error is not logged");
        errorText.clear();
    }

    /// Ends the renderer's group and reaps the renderer. Its process stays
    /// (ended, not yet reaped) until then, so its group's number cannot
    /// have passed to another.
    void end(int* status)
    {
        if (pid <= 0)
            return;
        kill(-pid, SIGKILL);
        while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
    }

    ~Render()
    {
        if (poll)
            poll->invalidate();
        end(nullptr);
        if (answer >= 0)
            close(answer);
        logErrors();
        if (errors >= 0)
            close(errors);
    }
};

/// An http or https page in flight.
struct UIWebView::Fetch : public NSURLConnectionDelegate {
    UIWebView* view = nullptr;
    NSURLConnection* connection = nullptr;
    std::string url;
    long status = 0;
    std::string body;

    void connectionDidReceiveResponse(NSURLConnection*, long code) override
    {
        status = code;
        body.clear();
    }
    void connectionDidReceiveData(NSURLConnection*, const std::string& data) override
    {
        if (body.size() + data.size() <= kMaxPageFileBytes)
            body += data;
        else
            status = -1;
    }
    void connectionDidFinishLoading(NSURLConnection*) override
    {
        UIWebView* owner = view;
        std::unique_ptr<Fetch> self = std::move(owner->m_fetch);
        if (status >= 200 && status <= 299)
            owner->finishLoad(url, body);
        else
            owner->failLoad("the server answered " + std::to_string(status));
    }
    void connectionDidFailWithError(NSURLConnection*, const std::string& error) override
    {
        UIWebView* owner = view;
        std::unique_ptr<Fetch> self = std::move(owner->m_fetch);
        owner->failLoad(error);
    }
};

UIWebView::UIWebView(CGRect frame) : UIView(frame) {}

UIWebView::~UIWebView()
{
    stopLoading();
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string&) const
{
    return std::string();
}

namespace {

/// Why a file address may not be loaded by a view whose pages lie beneath
/// `folder`, or empty when it may (or is no file address).
std::string fileRefusal(const std::string& folder, const std::string& url)
{
    const std::string path = pageFilePath(url);
    if (url.compare(0, 7, "file://") != 0)
        return std::string();
    if (folder.empty())
        return "no file is loaded here: " + url;
    // A path is handed to the system as a C string, which a NUL ends:
    // "..\0" would be compared as a name and opened as "..".
    if (path.find('\0') != std::string::npos || folder.find('\0') != std::string::npos)
        return "a file address naming a NUL byte: " + printable(url);
    std::string prefix = folder;
    if (prefix.back() != '/')
        prefix += '/';
    const bool beneath = path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
                         (path + "/").find("/../") == std::string::npos &&
                         (path + "/").find("/./") == std::string::npos;
    return beneath ? std::string() : "outside the page folder: " + url;
}

} // namespace

void UIWebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, baseURL, UIWebViewNavigationTypeOther))
        return;
    startLoad(baseURL, html, true);
}

void UIWebView::loadRequest(const std::string& url)
{
    if (m_delegate && !m_delegate->webViewShouldStartLoadWithRequest(this, url, UIWebViewNavigationTypeOther))
        return;
    startLoad(url, std::string(), false);
}

void UIWebView::stopLoading()
{
    ++m_loadSerial;
    if (m_start) {
        m_start->invalidate();
        m_start.reset();
    }
    if (m_fetch) {
        if (m_fetch->connection)
            m_fetch->connection->cancel();
        m_fetch.reset();
    }
    m_render.reset();
    m_loading = false;
}

bool UIWebView::isRendering() const
{
    return m_render != nullptr;
}

int UIWebView::rendererProcess() const
{
    return m_render ? m_render->pid : -1;
}

void UIWebView::startLoad(const std::string& url, const std::string& html, bool haveHtml)
{
    stopLoading();
    m_loading = true;
    const uint64_t serial = m_loadSerial;
    auto run = [this, url, html, haveHtml, serial] {
        if (serial != m_loadSerial)
            return;
        m_start.reset();
        if (m_delegate)
            m_delegate->webViewDidStartLoad(this);
        if (serial != m_loadSerial)
            return;
        // Files are read from the page folder only: a page's link (or a
        // text's base, whose folder the renderer reads) to any other file
        // fails.
        const std::string refused = fileRefusal(m_pageFolder, url);
        if (!refused.empty()) {
            failLoad(refused);
            return;
        }
        if (haveHtml) {
            finishLoad(url, html);
            return;
        }
        const std::string path = pageFilePath(url);
        if (!path.empty()) {
            std::string data, why;
            if (readFileBeneath(m_pageFolder, path, data, why))
                finishLoad(url, data);
            else
                failLoad("cannot read " + path + " (" + why + ")");
            return;
        }
        if (isWebAddress(url)) {
            m_fetch.reset(new Fetch());
            m_fetch->view = this;
            m_fetch->url = url;
            NSURLRequest request;
            request.url = url;
            request.timeoutSeconds = 30.0;
            m_fetch->connection = NSURLConnection::connectionWithRequest(request, m_fetch.get());
            if (!m_fetch->connection) {
                m_fetch.reset();
                failLoad("cannot load " + url);
            }
            return;
        }
        failLoad("unsupported address " + url);
    };
    // The timer is the view's: ended with the load, or with the view, it
    // never runs for a view that is gone.
    if (RunLoop::mainRunLoop())
        m_start = NSTimer::scheduledTimerWithTimeInterval(0.0, run, false);
    else
        run();
}

void UIWebView::finishLoad(const std::string& url, const std::string& html)
{
    // The page is laid out and drawn by the renderer process, never here: a
    // page is outside data, and its layout may take any time or memory.
    PageRequest request;
    request.html = html;
    request.base = url;
    request.width = static_cast<int>(bounds().size.width);
    request.height = static_cast<int>(bounds().size.height);
    if (request.width <= 0 || request.width > kMaxPageWidth || request.height <= 0 ||
        request.height > kMaxViewHeight) {
        failLoad("view size out of range for " + url);
        return;
    }
    std::unique_ptr<Render> render(new Render());
    render->url = url;
    render->width = request.width;
    const int requestFile = memfd_create("page-request", MFD_CLOEXEC);
    render->answer = memfd_create("page-answer", MFD_CLOEXEC);
    int errorPipe[2] = {-1, -1};
    if (pipe2(errorPipe, O_CLOEXEC) == 0) {
        render->errors = errorPipe[0];
        fcntl(render->errors, F_SETFL, O_NONBLOCK);
    }
    if (requestFile < 0 || render->answer < 0 || render->errors < 0 ||
        !writeWhole(requestFile, encodePageRequest(request)) || lseek(requestFile, 0, SEEK_SET) != 0) {
        for (int fd : {requestFile, errorPipe[1]})
            if (fd >= 0)
                close(fd);
        failLoad("cannot hand the page to the renderer: " + url);
        return;
    }
    // The renderer is spawned, never forked from this process: it starts
    // from its own executable with the request as its input, the answer
    // file as its output and a pipe of its own as its standard error,
    // nothing else of this process open, no environment and a process
    // group of its own.
    const std::string program = rendererPath();
    int spawned = ENOENT;
    pid_t pid = -1;
    {
        CleanSpawn spawn(CleanSpawn::OWN_PROCESS_GROUP);
        posix_spawn_file_actions_adddup2(spawn.files(), requestFile, 0);
        posix_spawn_file_actions_adddup2(spawn.files(), render->answer, 1);
        posix_spawn_file_actions_adddup2(spawn.files(), errorPipe[1], 2);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        char* const noEnvironment[] = {nullptr};
        if (!program.empty())
            spawned = spawn.spawn(&pid, program.c_str(), argv, noEnvironment);
    }
    close(requestFile);
    close(errorPipe[1]);
    if (spawned != 0) {
        failLoad("cannot start the page renderer " + program + ": " + std::strerror(spawned));
        return;
    }
    render->pid = pid;
    render->deadline = monotonicMillis() + page_renderer::kDeadlineMillis;
    m_render = std::move(render);

    // A window never waits: a timer looks for the answer while frames go
    // on. A run on the virtual clock (or with no run loop) waits for it
    // here, within the deadline, so that the page is shown at the same
    // frame on every machine.
    RunLoop* loop = RunLoop::mainRunLoop();
    if (loop && !loop->clock().isVirtual()) {
        const uint64_t serial = m_loadSerial;
        m_render->poll = NSTimer::scheduledTimerWithTimeInterval(
            0.005,
            [this, serial] {
                if (serial == m_loadSerial)
                    pollRender(false);
            },
            true);
        return;
    }
    pollRender(true);
}

void UIWebView::pollRender(bool wait)
{
    for (;;) {
        if (!m_render)
            return;
        m_render->readErrors();
        // Seen ended but not reaped: its group goes with it before it is.
        siginfo_t info{};
        const int seen = waitid(P_PID, static_cast<id_t>(m_render->pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (seen == 0 && info.si_pid == m_render->pid) {
            int status = 0;
            m_render->end(&status);
            finishRender(status);
            return;
        }
        if (seen < 0 && errno != EINTR) {
            m_render->pid = -1;
            failRender("the page renderer was lost");
            return;
        }
        if (monotonicMillis() >= m_render->deadline) {
            failRender("the page renderer took longer than " + std::to_string(page_renderer::kDeadlineMillis) +
                       " ms and was ended");
            return;
        }
        if (!wait)
            return;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

void UIWebView::finishRender(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU || signal == SIGKILL)
            failRender("the page renderer ran past its processor budget");
        else
            failRender("the page renderer crashed (signal " + std::to_string(signal) + ")");
        return;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const MappedFile answer(m_render->answer, page_renderer::kMaxAnswerBytes);
    const bool read = answer.ok();
    std::unique_ptr<RenderedPage> page(new RenderedPage());
    if (code == 0 && read && decodeRenderedPage(answer.bytes(), m_render->width, *page)) {
        const std::string url = m_render->url;
        m_render.reset();
        m_page = std::move(page);
        m_pageURL = url;
        m_scrollY = 0;
        const bool fingerDown = m_finger.down || m_finger.spent;
        const UITouch* touch = m_finger.touch;
        m_finger = Finger();
        m_finger.spent = fingerDown;
        m_finger.touch = fingerDown ? touch : nullptr;
        m_loading = false;
        if (m_delegate)
            m_delegate->webViewDidFinishLoad(this);
        return;
    }
    if (code == 0)
        failRender("the page renderer answered malformed data");
    else if (code == 3)
        failRender(read ? printable(std::string(answer.bytes())) : "page refused");
    else if (code == 4)
        failRender("the page renderer ran past its memory budget");
    else
        failRender("the page renderer failed (status " + std::to_string(code) + ")");
}

void UIWebView::failRender(const std::string& reason)
{
    const std::string url = m_render ? m_render->url : std::string();
    m_render.reset();
    failLoad(reason + ": " + url);
}

void UIWebView::failLoad(const std::string& error)
{
    m_loading = false;
    logf(LOG_INFO, "web view: %s", error.c_str());
    if (m_delegate)
        m_delegate->webViewDidFailLoadWithError(this, error);
}

std::string UIWebView::pageText() const
{
    return m_page ? m_page->text : std::string();
}

std::vector<std::string> UIWebView::links() const
{
    std::vector<std::string> out;
    if (m_page)
        for (const PageLink& link : m_page->links)
            out.push_back(link.url);
    return out;
}

bool UIWebView::linkBox(const std::string& url, CGRect& box) const
{
    if (!m_page)
        return false;
    for (const PageLink& link : m_page->links) {
        if (link.url != url || link.boxes.empty())
            continue;
        long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
        for (const PageBox& b : link.boxes) {
            left = std::min<long long>(left, b.x);
            top = std::min<long long>(top, b.y);
            right = std::max(right, static_cast<long long>(b.x) + b.width);
            bottom = std::max(bottom, static_cast<long long>(b.y) + b.height);
        }
        box = CGRectMake(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left),
                         static_cast<float>(bottom - top));
        return true;
    }
    return false;
}

int UIWebView::contentHeight() const
{
    return m_page ? m_page->contentHeight : 0;
}

int UIWebView::maxScrollOffset() const
{
    if (!m_page)
        return 0;
    return std::max(m_page->height - static_cast<int>(bounds().size.height), 0);
}

void UIWebView::setScrollOffset(int y)
{
    m_scrollY = std::min(std::max(y, 0), maxScrollOffset());
}

bool UIWebView::tapAt(CGPoint point)
{
    if (!m_page)
        return false;
    // The link drawn last under the point, as it lies over any before it;
    // the point is on the page scrolled.
    const double x = point.x, y = static_cast<double>(point.y) + m_scrollY;
    const PageLink* hit = nullptr;
    for (const PageLink& link : m_page->links)
        for (const PageBox& b : link.boxes)
            if (x >= b.x && x < static_cast<double>(b.x) + b.width && y >= b.y &&
                y < static_cast<double>(b.y) + b.height)
                hit = &link;
    if (!hit)
        return false;
    const std::string url = hit->url;
    if (!m_delegate || m_delegate->webViewShouldStartLoadWithRequest(this, url, UIWebViewNavigationTypeLinkClicked))
        startLoad(url, std::string(), false);
    return true;
}

void UIWebView::setRendererProgram(const std::string& path)
{
    rendererProgram() = path;
}

void UIWebView::setPageFolder(const std::string& folder)
{
    // "." and ".." parts are taken out, so that the folder's own pages are
    // seen to lie beneath it.
    m_pageFolder = folder.empty() ? folder : std::filesystem::path(folder).lexically_normal().string();
}

void UIWebView::touchesBeganWithEvent(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !touches[0])
        return;
    m_finger = Finger();
    m_finger.touch = touches[0];
    m_finger.down = true;
    m_finger.startY = touches[0]->locationInView(this).y;
    m_finger.startOffset = m_scrollY;
}

void UIWebView::touchesMovedWithEvent(const UITouchSet& touches, UIEvent*)
{
    if (touches.empty() || !touches[0] || touches[0] != m_finger.touch || !m_finger.down)
        return;
    const float moved = touches[0]->locationInView(this).y - m_finger.startY;
    if (std::fabs(moved) > kDragSlop)
        m_finger.dragging = true;
    // The page follows the finger: a finger moving up shows what lies below.
    if (m_finger.dragging)
        setScrollOffset(m_finger.startOffset - static_cast<int>(std::lround(moved)));
}

void UIWebView::touchesEndedWithEvent(const UITouchSet& touches, UIEvent* event)
{
    // A finger that went down elsewhere, or before this view was there,
    // taps nothing here.
    if (touches.empty() || !touches[0] || touches[0] != m_finger.touch)
        return;
    if (m_finger.spent) {
        m_finger = Finger();
        return;
    }
    if (m_finger.down && (m_finger.dragging || std::fabs(touches[0]->locationInView(this).y - m_finger.startY) > kDragSlop)) {
        touchesMovedWithEvent(touches, event);
        m_finger = Finger();
        return;
    }
    m_finger = Finger();
    tapAt(touches[0]->locationInView(this));
}

void UIWebView::touchesCancelledWithEvent(const UITouchSet& touches, UIEvent*)
{
    for (const UITouch* touch : touches)
        if (touch && touch == m_finger.touch)
            m_finger = Finger();
}

void UIWebView::renderPage(std::vector<uint8_t>& rgba) const
{
    // The page's picture as its render left it: a copy of its rows from
    // the scroll offset down.
    const int width = std::max(static_cast<int>(bounds().size.width), 0);
    const int height = std::max(static_cast<int>(bounds().size.height), 0);
    rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    if (!m_page)
        return;
    const int top = std::min(std::max(m_scrollY, 0), m_page->height);
    const int columns = std::min(width, m_page->width), rows = std::min(height, m_page->height - top);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * width * 4],
                    &m_page->rgba[static_cast<size_t>(y + top) * m_page->width * 4], static_cast<size_t>(columns) * 4);
}

int UIWebView::cellSpan(const char* value, bool rows)
{
    return htmlCellSpan(value, rows);
}

std::string UIWebView::resolveURL(const std::string& base, const std::string& relative)
{
    return resolvePageURL(base, relative);
}

std::string UIWebView::fileURL(const std::string& path)
{
    return fileURLForPath(path);
}

} // namespace host
