// The page renderer's core and its confinement, in this process: pages the
// layout library fails on end as refusals with their reason, every element
// spends the page's budget and a page ended anywhere leaves nothing behind,
// answers beyond their counts are not read, and the renderer's system call
// filter refuses what a taken-over renderer would try.

#include "PageRenderer.h"
#include "PageSandbox.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <linux/landlock.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define THORSK_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THORSK_TEST_LSAN 1
#endif
#endif
#ifdef THORSK_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace pagerenderertest {

namespace {

std::string repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

host::PageRequest requestFor(const std::string& html, double seconds = 0)
{
    host::PageRequest request;
    request.html = html;
    request.base = "file:///nonexistent/page.htm";
    request.width = 320;
    request.height = 480;
    request.processorSeconds = seconds;
    return request;
}

} // namespace

// Style sheets the layout library's own parsers throw on: each page is
// refused with the reason, as any page the layout fails on.
TEST(PageRendererCore, PagesTheLayoutFailsOnAreRefusedWithTheReason)
{
    for (const std::string& page : {std::string("<style>@media ( {p{color:red}}</style><p>x</p>"),
                                    std::string("<p>before</p><style>@media screen and ( {}</style>")}) {
        SCOPED_TRACE(page);
        host::RenderedPage out;
        std::string error;
        EXPECT_FALSE(host::layOutPage(requestFor(page), out, error));
        EXPECT_EQ(error.compare(0, 17, "the layout failed"), 0) << error;
    }
}

// An answer larger than the renderer may write (many links' addresses
// resolved against a long base) refuses the page with the reason, where
// writing it would have the system end the renderer half way.
TEST(PageRendererCore, AnAnswerTooLargeToWriteRefusesThePage)
{
    host::PageRequest request = requestFor(repeat("<a href=a>", 2000));
    request.base = "http://h/" + std::string(30000, 'p') + "/";
    host::RenderedPage out;
    std::string error;
    EXPECT_FALSE(host::layOutPage(request, out, error));
    EXPECT_EQ(error, "the page's answer is larger than 48 MB");
    // Half as many links make an answer within the limit.
    request.html = repeat("<a href=a>", 1000);
    EXPECT_TRUE(host::layOutPage(request, out, error)) << error;
    EXPECT_EQ(out.links.size(), 1000u);
}

// Pages whose cost lies in elements of every kind but the few the layout
// makes kinds of its own for: they end at a small budget as over it, where
// they would otherwise be laid out for many times that budget.
TEST(PageRendererCore, EveryElementKindSpendsThePagesBudget)
{
    // Selectors matched through nested elements no selector's left part
    // names: the layout tries every way up the tree, with no call into the
    // page on the way.
    struct Case {
        const char* what;
        std::string page;
    } cases[] = {
        {"spans", "<style>em span span span span span span span{color:red}</style>" + repeat("<span>", 30)},
        {"list items", "<style>em li li li li li li li{color:red}</style>" + repeat("<ul><li>", 30)},
        {"italics", "<style>em i i i i i i i{color:red}</style>" + repeat("<i>", 30)},
        {"headings", "<style>em h1 h1 h1 h1 h1 h1 h1{color:red}</style>" + repeat("<section><h1>", 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::RenderedPage out;
        std::string error;
        EXPECT_FALSE(host::layOutPage(requestFor(c.page, 0.05), out, error));
        EXPECT_EQ(error, "page over its processor budget");
    }
}

// A page of many words ended by its budget wherever the budget runs out
// (the parse, the layout's tree, its styles, its layout, the drawing):
// nothing it made is left once it has ended.
TEST(PageRendererCore, APageEndedAnywhereLeavesNothingBehind)
{
    // Words in text the layout splits, every hundredth in an element of its own.
    const std::string page = repeat(repeat("w ", 99) + "<b>w</b> ", 500);
    const std::clock_t start = std::clock();
    host::RenderedPage out;
    std::string error;
    ASSERT_TRUE(host::layOutPage(requestFor(page), out, error)) << error;
    const double whole = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    int ended = 0;
    for (int step = 1; step <= 12; ++step)
        ended += !host::layOutPage(requestFor(page, whole * step / 12), out, error);
    EXPECT_GT(ended, 0) << "the page was ended on the way";
#ifdef THORSK_TEST_LSAN
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a page ended on the way left memory behind";
#endif
}

// An answer is read only within its counts: links, boxes of a link, boxes
// of all links and the picture's rows.
TEST(PageRendererCore, AnswersBeyondTheirCountsAreNotRead)
{
    auto answer = [](size_t links, size_t boxes, int rows) {
        host::RenderedPage page;
        page.width = 320;
        page.height = rows;
        page.rgba.assign(static_cast<size_t>(320) * rows * 4, 255);
        page.links.resize(links);
        for (host::PageLink& link : page.links)
            link.boxes.resize(boxes);
        return host::encodeRenderedPage(page);
    };
    struct Case {
        const char* what;
        size_t links, boxes;
        int rows;
        bool read;
    } cases[] = {
        {"the most links", host::kMaxPageLinks, 1, 480, true},
        {"a link too many", host::kMaxPageLinks + 1, 0, 480, false},
        {"the most boxes of a link", 1, host::kMaxLinkBoxes, 480, true},
        {"a box too many for a link", 1, host::kMaxLinkBoxes + 1, 480, false},
        {"too many boxes of all links", host::kMaxPageLinkBoxes / host::kMaxLinkBoxes + 1, host::kMaxLinkBoxes, 480,
         false},
        {"the most rows", 0, 0, host::pictureRowsFor(320), true},
        {"a row too many", 0, 0, host::pictureRowsFor(320) + 1, false},
    };
    for (const Case& c : cases) {
        host::RenderedPage read;
        EXPECT_EQ(host::decodeRenderedPage(answer(c.links, c.boxes, c.rows), 320, read), c.read) << c.what;
    }
}

namespace {

/// What a call made in a confined child came to.
enum Outcome { Allowed, Failed, Ended, Broken };

/// How a child is confined: by default as the renderer confines itself.
struct Confinement {
    /// The system call filter (and the dropped capabilities).
    bool filter = true;
    /// The folder its files are confined beneath, if any.
    const char* folder = nullptr;
    /// The Landlock version taken to be the kernel's; 0 confines as on a
    /// kernel without Landlock.
    int landlock = host::page_renderer::landlockVersion();
};

/// Runs `call` in a child process confined as `how` says: Allowed when it
/// returned true, Failed when false (the call failed as not permitted),
/// Ended when the filter ended the child.
template <class Call>
Outcome inConfinedChild(Call call, const Confinement& how = Confinement())
{
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        if (how.filter && !host::page_renderer::enterSandbox(how.landlock, error))
            _exit(3);
        // Landlock alone confines a process that is not root only once it
        // may gain no privilege; the filter sets that itself.
        if (!how.filter && how.folder && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
            _exit(3);
        if (how.folder && !host::page_renderer::confineToFolder(how.folder, how.landlock, error))
            _exit(3);
        _exit(call() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return Broken;
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGSYS ? Ended : Broken;
    if (!WIFEXITED(status))
        return Broken;
    return WEXITSTATUS(status) == 0 ? Allowed : WEXITSTATUS(status) == 1 ? Failed : Broken;
}

/// A confinement with its files beneath `folder`, Landlock on (the kernel's) or off.
Confinement beneath(const char* folder, bool landlock)
{
    Confinement how;
    how.folder = folder;
    if (!landlock)
        how.landlock = 0;
    return how;
}

/// True when a raw system call succeeded.
bool succeeded(long result)
{
    return result >= 0;
}

/// A call refused by the filter: it fails as not permitted.
bool refused(long result)
{
    return result == -1 && errno == EPERM;
}

} // namespace

// The renderer's own filter in a child: what reading its folder, laying out
// and answering need works; each call a page that took the renderer over
// would make fails or ends the child.
TEST(PageRendererSandbox, TheFilterRefusesAllButWhatARenderNeeds)
{
    char path[] = "/tmp/thorsk-sandbox-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "page", 4), 4);
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool allowed;
    } cases[] = {
        {"reading a file",
         [&] {
             const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC));
             char buffer[4];
             return fd >= 0 && read(fd, buffer, 4) == 4 && close(fd) == 0;
         },
         true},
        {"writing the answer", [] { return succeeded(syscall(SYS_write, 1, "", 0)); }, true},
        {"memory", [] { return malloc(64 << 20) != nullptr; }, true},
        {"its own signal", [] { return succeeded(syscall(SYS_kill, getpid(), 0)); }, true},
        {"opening a file to write", [&] { return succeeded(syscall(SYS_openat, AT_FDCWD, path, O_WRONLY)); }, false},
        {"creating a file", [] { return succeeded(syscall(SYS_openat, AT_FDCWD, "/tmp/thorsk-made", O_CREAT | O_RDONLY, 0600)); },
         false},
        {"writing another file", [&] { return succeeded(syscall(SYS_write, file, "x", 1)); }, false},
        {"a socket", [] { return succeeded(syscall(SYS_socket, AF_INET, SOCK_STREAM, 0)); }, false},
        {"starting a program",
         [] {
             char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
             return succeeded(syscall(SYS_execve, "/bin/true", argv, nullptr));
         },
         false},
        {"a new process", [] { return succeeded(syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)); }, false},
        {"a new thread",
         [] { return succeeded(syscall(SYS_clone, CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD, 0, 0, 0, 0)); },
         false},
        {"a signal to another", [] { return succeeded(syscall(SYS_kill, getppid(), 0)); }, false},
        {"tracing", [] { return succeeded(syscall(SYS_ptrace, PTRACE_TRACEME, 0, 0, 0)); }, false},
        {"executable memory",
         [] {
             return succeeded(reinterpret_cast<long>(
                 mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)));
         },
         false},
        {"memory made executable",
         [] {
             void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return page != MAP_FAILED && succeeded(syscall(SYS_mprotect, page, 4096, PROT_READ | PROT_EXEC));
         },
         false},
        {"reading its own limit",
         [] {
             rlimit now{};
             return succeeded(syscall(SYS_prlimit64, 0, RLIMIT_CPU, nullptr, &now));
         },
         false},
        {"setting its own limit",
         [] {
             rlimit now{};
             return getrlimit(RLIMIT_NOFILE, &now) == 0 && succeeded(syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, &now, nullptr));
         },
         false},
        {"a raised limit",
         [] {
             rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
             return succeeded(syscall(SYS_prlimit64, getppid(), RLIMIT_CPU, &raised, nullptr));
         },
         false},
        // File facts by descriptor, never by path (Landlock does not refuse
        // a path's facts), not even the C library's empty path with a
        // descriptor, which names a path when it is not empty.
        {"a file's facts by its descriptor",
         [] {
             struct stat st {};
             return succeeded(syscall(SYS_fstat, 0, &st));
         },
         true},
        {"a path's facts",
         [&] {
             struct stat st {};
             return succeeded(syscall(SYS_newfstatat, AT_FDCWD, path, &st, 0));
         },
         false},
        {"a path's facts beside a descriptor",
         [&] {
             struct stat st {};
             return succeeded(syscall(SYS_newfstatat, 0, path, &st, AT_EMPTY_PATH));
         },
         false},
        {"a path's facts through a descriptor that only names it",
         [&] {
             const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_PATH | O_CLOEXEC));
             struct stat st {};
             return fd >= 0 && syscall(SYS_fstat, fd, &st) == 0 && st.st_size == 4;
         },
         false},
        {"a path's facts by statx",
         [&] {
             char facts[256];
             return succeeded(syscall(SYS_statx, AT_FDCWD, path, 0, 0x7ff, facts));
         },
         false},
        {"a link's target",
         [] {
             char target[64];
             return succeeded(syscall(SYS_readlink, "/proc/self/exe", target, sizeof target));
         },
         false},
        // Calls no render makes.
        {"moving in a file", [] { return succeeded(syscall(SYS_lseek, 0, 0, SEEK_SET)); }, false},
        {"reading at an offset",
         [] {
             char buffer[4];
             return succeeded(syscall(SYS_pread64, 0, buffer, sizeof buffer, 0));
         },
         false},
        {"reading into pieces",
         [] {
             char buffer[4];
             iovec piece{buffer, sizeof buffer};
             return succeeded(syscall(SYS_readv, 0, &piece, 1));
         },
         false},
        {"sleeping",
         [] {
             const timespec pause{0, 1};
             return succeeded(syscall(SYS_nanosleep, &pause, nullptr));
         },
         false},
        {"yielding", [] { return succeeded(syscall(SYS_sched_yield)); }, false},
        {"the time of day",
         [] {
             timeval now{};
             return succeeded(syscall(SYS_gettimeofday, &now, nullptr));
         },
         false},
        {"memory advice",
         [] {
             void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             return page != MAP_FAILED && succeeded(syscall(SYS_madvise, page, 4096, MADV_DONTNEED));
         },
         false},
        {"asking for its signal stack",
         [] {
             stack_t now{};
             return succeeded(syscall(SYS_sigaltstack, nullptr, &now));
         },
         true},
        {"setting a signal stack",
         [] {
             static char stack[1 << 16];
             stack_t next{};
             next.ss_sp = stack;
             next.ss_size = sizeof stack;
             return succeeded(syscall(SYS_sigaltstack, &next, nullptr));
         },
         false},
        // A descriptor's flags are read, never set: standard error is the
        // view's pipe, and its owner, signal, flags or size would reach
        // whoever reads it.
        {"reading a descriptor's flags", [] { return succeeded(syscall(SYS_fcntl, 2, F_GETFL)); }, true},
        {"an owner for a descriptor's signals", [] { return succeeded(syscall(SYS_fcntl, 2, F_SETOWN, getppid())); },
         false},
        {"an owner given at length",
         [] {
             f_owner_ex owner{F_OWNER_PID, getppid()};
             return succeeded(syscall(SYS_fcntl, 2, F_SETOWN_EX, &owner));
         },
         false},
        {"a descriptor's signal", [] { return succeeded(syscall(SYS_fcntl, 2, F_SETSIG, SIGKILL)); }, false},
        {"asynchronous writes", [] { return succeeded(syscall(SYS_fcntl, 2, F_SETFL, O_ASYNC)); }, false},
        {"writes that do not wait", [] { return succeeded(syscall(SYS_fcntl, 2, F_SETFL, O_NONBLOCK)); }, false},
        {"a pipe's size", [] { return succeeded(syscall(SYS_fcntl, 2, F_SETPIPE_SZ, 4096)); }, false},
        {"a descriptor copied", [] { return succeeded(syscall(SYS_fcntl, 2, F_DUPFD, 0)); }, false},
        {"a lease", [] { return succeeded(syscall(SYS_fcntl, 0, F_SETLEASE, F_RDLCK)); }, false},
    };
    for (const Case& c : cases) {
        const Outcome outcome = inConfinedChild(c.call);
        if (c.allowed)
            EXPECT_EQ(outcome, Allowed) << c.what;
        else
            EXPECT_TRUE(outcome == Failed || outcome == Ended) << c.what << ": " << outcome;
    }
    // A refused call that is not ended fails as not permitted.
    EXPECT_EQ(inConfinedChild([] { return refused(syscall(SYS_kill, getppid(), 0)); }), Allowed);
    // An abort, as the C library makes it, ends the renderer as an abort.
    const pid_t child = fork();
    if (child == 0) {
        std::string error;
        if (host::page_renderer::enterSandbox(host::page_renderer::landlockVersion(), error))
            abort();
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    close(file);
    unlink(path);
}

// The filter is built from one set of rules for each processor the renderer
// may run on, each call by that processor's own number; a call one of them
// lacks is left out there rather than failing the whole filter.
TEST(PageRendererSandbox, TheFilterBuildsForEveryArchitecture)
{
    struct Case {
        const char* name;
        uint32_t arch;
        std::vector<std::string> calls;
    } cases[] = {
        {"x86-64", SCMP_ARCH_X86_64, {"openat", "mmap", "fstat", "fcntl", "socket"}},
        {"arm64", SCMP_ARCH_AARCH64, {"openat", "mmap", "fstat", "fcntl", "socket"}},
        {"risc-v 64", SCMP_ARCH_RISCV64, {"openat", "mmap", "fstat", "fcntl", "socket"}},
        {"x86", SCMP_ARCH_X86, {"openat", "mmap2", "fstat64", "fcntl64", "socketcall"}},
    };
    for (const Case& c : cases) {
        scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
        ASSERT_NE(ctx, nullptr);
        if (c.arch != seccomp_arch_native()) {
            ASSERT_EQ(seccomp_arch_add(ctx, c.arch), 0) << c.name;
            ASSERT_EQ(seccomp_arch_remove(ctx, SCMP_ARCH_NATIVE), 0) << c.name;
        }
        EXPECT_EQ(host::page_renderer::addSandboxRules(ctx, c.arch, getpid(), true), 0) << c.name;
        // The filter as text names each call it has a rule for.
        FILE* text = tmpfile();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(seccomp_export_pfc(ctx, fileno(text)), 0) << c.name;
        std::string pfc;
        rewind(text);
        for (int ch; (ch = fgetc(text)) != EOF;)
            pfc += static_cast<char>(ch);
        fclose(text);
        for (const std::string& call : c.calls)
            EXPECT_NE(pfc.find("\"" + call + "\""), std::string::npos) << c.name << ": " << call;
        seccomp_release(ctx);
    }
}

/// A file at `path` holding `text`.
void writeFile(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    fputs(text.c_str(), f);
    fclose(f);
}

/// `path` (absolute) named relative to the working folder.
std::string relativeToWorkingFolder(const std::string& path)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    std::string up;
    for (const char* c = cwd; *c; ++c)
        if (*c == '/' && c[1])
            up += "../";
    return (up.empty() ? std::string("./") : up) + path.substr(1);
}

// Confined to a folder, the renderer reads its files and none outside it:
// not the system's, not the saves beside the folder, not another process's
// through /proc, not through a link or a path relative to where it runs.
// On a kernel without Landlock, which cannot confine a path, it opens no
// file at all, not even its folder's.
TEST(PageRendererSandbox, ItsFilesAreReadOnlyBeneathItsFolder)
{
    char folder[] = "/tmp/thorsk-folder-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string root = folder;
    ASSERT_EQ(mkdir((root + "/html").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root + "/html/pics").c_str(), 0700), 0);
    const std::string pages = root + "/html";
    const std::string saves = root + "/settings.sav";
    for (const std::string& name : {pages + "/page.htm", pages + "/pics/a.png", saves})
        writeFile(name, "page");
    ASSERT_EQ(symlink(saves.c_str(), (pages + "/linked.htm").c_str()), 0);
    const std::string parent = std::to_string(getpid());
    struct Case {
        std::string path;
        bool readable;
    } cases[] = {
        {pages + "/page.htm", true},
        {pages + "/pics/a.png", true},
        {pages + "/pics", true},
        {"/etc/passwd", false},
        {saves, false},
        {pages + "/../settings.sav", false},
        {pages + "/linked.htm", false},
        {relativeToWorkingFolder(saves), false},
        {"/proc/" + parent + "/environ", false},
        {"/proc/" + parent + "/mem", false},
        {"/proc/self/../" + parent + "/environ", false},
    };
    const bool kernelHasLandlock = host::page_renderer::landlockVersion() > 0;
    for (bool landlock : {true, false}) {
        if (landlock && !kernelHasLandlock)
            continue;
        SCOPED_TRACE(landlock ? "Landlock" : "no Landlock");
        for (const Case& c : cases) {
            const Outcome outcome = inConfinedChild(
                [&] {
                    const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, c.path.c_str(), O_RDONLY | O_CLOEXEC));
                    return fd >= 0 && close(fd) == 0;
                },
                beneath(pages.c_str(), landlock));
            EXPECT_EQ(outcome, c.readable && landlock ? Allowed : Failed) << c.path;
        }
        // The confinement does not hold these back from itself: they are
        // readable unconfined.
        EXPECT_EQ(inConfinedChild([&] { return access(saves.c_str(), R_OK) == 0; }, Confinement{false}), Allowed);
    }
    if (!kernelHasLandlock)
        std::printf("this kernel has no Landlock: only the confinement without it was tried\n");
    for (const std::string& name : {pages + "/page.htm", pages + "/pics/a.png", pages + "/linked.htm", saves})
        unlink(name.c_str());
    rmdir((pages + "/pics").c_str());
    rmdir(pages.c_str());
    rmdir(folder);
}

// Where the kernel's Landlock scopes them, the renderer's signals and
// abstract sockets reach nothing outside its confinement, whatever its
// filter would let through.
TEST(PageRendererSandbox, ItsSignalsAndSocketsStayWithinItsConfinement)
{
    if (host::page_renderer::landlockVersion() < 6)
        GTEST_SKIP() << "this kernel's Landlock scopes no signal or socket";
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "thorsk-scope-" + std::to_string(getpid());
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    auto connects = [&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        return fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    };
    auto signals = [] { return kill(getppid(), 0) == 0; };
    Confinement landlockOnly = beneath("/nonexistent", true);
    landlockOnly.filter = false;
    EXPECT_EQ(inConfinedChild(connects, Confinement{false}), Allowed) << "unconfined, it connects";
    EXPECT_EQ(inConfinedChild(signals, Confinement{false}), Allowed) << "unconfined, it signals";
    EXPECT_EQ(inConfinedChild(connects, landlockOnly), Failed);
    EXPECT_EQ(inConfinedChild(signals, landlockOnly), Failed);
    close(listening);
}

// Run as root, the renderer keeps no capability: none effective,
// permitted, inheritable, ambient or in its bounding set.
TEST(PageRendererSandbox, ItKeepsNoCapability)
{
    if (host::page_renderer::landlockVersion() == 0)
        GTEST_SKIP() << "without Landlock the confined child cannot open its status to read";
    const bool root = geteuid() == 0;
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapBnd", "CapAmb"}) {
        // A process that is not root cannot narrow its bounding set, nor
        // gain what is in it.
        if (!root && std::string(set) == "CapBnd")
            continue;
        const Outcome outcome = inConfinedChild([set] {
            FILE* status = fopen("/proc/self/status", "r");
            if (!status)
                return false;
            char line[256];
            bool none = false;
            while (fgets(line, sizeof line, status))
                if (std::strncmp(line, set, std::strlen(set)) == 0)
                    none = std::string(line + std::strlen(set)) == ":\t0000000000000000\n";
            fclose(status);
            return none;
        });
        EXPECT_EQ(outcome, Allowed) << set;
    }
}

namespace {

/// A page folder of a test's own, removed with its files.
class PageFolder {
public:
    PageFolder()
    {
        char pattern[] = "/tmp/thorsk-pages-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~PageFolder()
    {
        for (const std::string& name : m_files)
            unlink((m_path + "/" + name).c_str());
        rmdir(m_path.c_str());
    }
    PageFolder(const PageFolder&) = delete;
    PageFolder& operator=(const PageFolder&) = delete;

    /// Writes the file `name` of the folder; its address.
    std::string write(const std::string& name, const std::string& text)
    {
        FILE* f = fopen((m_path + "/" + name).c_str(), "wb");
        if (f) {
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
        m_files.push_back(name);
        return "file://" + m_path + "/" + name;
    }

private:
    std::string m_path;
    std::vector<std::string> m_files;
};

/// The page at `url` laid out and drawn in a view 320 x 480; fails the test
/// when it is refused.
host::RenderedPage render(const std::string& html, const std::string& url)
{
    host::PageRequest request = requestFor(html);
    request.base = url;
    host::RenderedPage out;
    std::string error;
    EXPECT_TRUE(host::layOutPage(request, out, error)) << error;
    return out;
}

bool isColour(const host::RenderedPage& page, int x, int y, uint32_t rgb)
{
    const uint8_t* p = &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4];
    return p[0] == (rgb >> 16 & 0xff) && p[1] == (rgb >> 8 & 0xff) && p[2] == (rgb & 0xff);
}

bool inBoxes(const host::PageLink& link, int x, int y)
{
    for (const host::PageBox& b : link.boxes)
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height)
            return true;
    return false;
}

/// Whether the link drawn last under the point, as the view takes a tap, is `link`.
bool tappedAt(const host::RenderedPage& page, size_t link, int x, int y)
{
    const host::PageLink* hit = nullptr;
    for (const host::PageLink& l : page.links)
        if (inBoxes(l, x, y))
            hit = &l;
    return hit == &page.links[link];
}

} // namespace

// A style sheet is read once a page, and imports end a few levels deep: a
// page importing itself, sheets importing each other or themselves under
// other names, and a chain of imports deeper than any page needs, are laid
// out, where each would have recursed until the stack ran out.
TEST(PageRendererImports, SheetsAreReadOnceAndImportsEndAFewLevelsDeep)
{
    PageFolder folder;
    folder.write("a.css", "@import url(\"b.css\"); .a { background: #ff0000; height: 10px; }");
    folder.write("b.css", "@import url(b.css?again); @import \"./a.css#top\"; .b { background: #0000ff; height: 10px; }");
    std::string chain;
    for (int i = 1; i <= 20; ++i) {
        folder.write("c" + std::to_string(i) + ".css",
                     "@import url(c" + std::to_string(i + 1) + ".css); .c" + std::to_string(i) +
                         " { background: #00ff00; height: 10px; }");
        chain += "<div class=\"c" + std::to_string(i) + "\"></div>";
    }
    const std::string self = "@import url(\"redir.htm\");<style>@import url(\"redir.htm\");</style><p>x</p>";
    const std::string selfUrl = folder.write("redir.htm", self);
    const host::RenderedPage itself = render(self, selfUrl);
    EXPECT_EQ(itself.text, "@import url(\"redir.htm\");x");

    const std::string pair = "<body style=\"margin:0\"><link rel=\"stylesheet\" href=\"a.css\">"
                             "<link rel=\"stylesheet\" href=\"b.css\"><div class=\"a\"></div><div class=\"b\"></div>";
    const host::RenderedPage sheets = render(pair, folder.write("pair.htm", pair));
    EXPECT_TRUE(isColour(sheets, 5, 5, 0xff0000)) << "the first sheet";
    EXPECT_TRUE(isColour(sheets, 5, 15, 0x0000ff)) << "the sheet it imports";

    // The sheet the page names is the first level: sixteen are read.
    const std::string deep = "<body style=\"margin:0\"><link rel=\"stylesheet\" href=\"c1.css\">" + chain;
    const host::RenderedPage imported = render(deep, folder.write("deep.htm", deep));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(isColour(imported, 5, i * 10 - 5, 0x00ff00), i <= 16) << "sheet " << i;
}

// Where a page's links are tapped is where they are drawn, as its own boxes
// draw them: every pixel a link's background covers is in its boxes and
// taps it, and no other pixel is in them, however tall the link, whatever
// it holds, whatever clips it, hides it or lies over it. Each link's text
// is in its background's colour, so that the link's pixels are those of
// that one colour. A link drawn in more pieces than an answer keeps boxes
// of one link is tapped wherever it is drawn, and within boxes that join
// its pieces.
TEST(PageRendererLinks, LinksAreTappedWhereTheyAreDrawnAndNowhereElse)
{
    const std::string lines = repeat("line<br>", 100);
    struct Case {
        const char* what;
        std::string page;
        /// Rows of the picture the link's colour reaches at least, and at most.
        int rows;
        int mostRows;
        /// False for a link of more pieces than it keeps boxes.
        bool exact = true;
    } cases[] = {
        {"a block link of 100 lines",
         "<a href=\"x.htm\" style=\"display:block;background:#0000c0;color:#0000c0\">" + lines + "</a>", 1600, 8192},
        {"an inline link holding 100 blocks",
         "<a href=\"x.htm\" style=\"color:#0000c0\">" +
             repeat("<div style=\"height:17px;background:#0000c0\">item</div>", 100) + "</a>",
         1700, 8192},
        {"an inline link of many lines",
         "<p style=\"width:150px\"><a href=\"x.htm\" style=\"background:#0000c0;color:#0000c0\">" +
             repeat("ragged words of many widths a b ccc ", 40) + "</a></p>",
         1200, 8192, false},
        {"a tall link in a short box that clips",
         "<div style=\"height:40px;overflow:hidden\"><a href=\"x.htm\" style=\"display:block;height:400px;"
         "background:#0000c0;color:#0000c0\">clipped</a></div>",
         40, 40},
        {"a link's words, drawn below its empty box",
         "<a href=\"x.htm\" style=\"display:block;height:0;font-size:40px;color:#0000c0\">MMM</a>", 20, 60, false},
        {"a box a link's style sheet makes before it",
         "<style>a::before { content: \"\"; display: block; height: 30px; background: #0000c0 }</style>"
         "<a href=\"x.htm\" style=\"display:block;height:0\"></a>",
         30, 30},
        {"a hidden link",
         "<a href=\"x.htm\" style=\"display:block;height:100px;visibility:hidden;background:#0000c0\">hidden</a>", 0,
         0},
        {"a link under an opaque positioned box",
         "<a href=\"x.htm\" style=\"display:block;height:200px;background:#0000c0;color:#0000c0\">under</a>"
         "<div style=\"position:absolute;left:0;top:50px;width:320px;height:60px;background:#ff0000\"></div>",
         140, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::RenderedPage page = render("<body style=\"margin:0\">" + c.page + "</body>", "file:///pages/p.htm");
        ASSERT_EQ(page.links.size(), 1u);
        const host::PageLink& link = page.links[0];
        EXPECT_LE(link.boxes.size(), host::kMaxLinkBoxes);
        int rows = 0, wrong = 0;
        for (int y = 0; y < page.height; ++y) {
            bool drawn = false;
            for (int x = 0; x < page.width; ++x) {
                const bool mine = isColour(page, x, y, 0x0000c0);
                drawn = drawn || mine;
                if (mine != tappedAt(page, 0, x, y) && (mine || c.exact) && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << ", " << y << (mine ? ": drawn, not tapped" : ": tapped, not drawn");
            }
            rows += drawn;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GE(rows, c.rows);
        EXPECT_LE(rows, c.mostRows);
    }
}

// The boxes that join a long link's pieces hold no pixel of another link:
// a link drawn beside or over it keeps its own taps.
TEST(PageRendererLinks, ALinkOfManyPiecesTakesNoTapOfALinkBesideIt)
{
    const host::RenderedPage page =
        render("<body style=\"margin:0\"><p style=\"width:200px\">"
               "<a href=\"b.htm\" style=\"background:#00c000;color:#00c000\">before</a> "
               "<a href=\"a.htm\" style=\"background:#0000c0;color:#0000c0\">" +
                   repeat("ragged words of many widths a b ccc ", 200) + "</a></p></body>",
               "file:///pages/p.htm");
    ASSERT_EQ(page.links.size(), 2u);
    int shortOnes = 0, longOnes = 0, lost = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            if (isColour(page, x, y, 0x00c000)) {
                ++shortOnes;
                if (!tappedAt(page, 0, x, y) && ++lost <= 3)
                    ADD_FAILURE() << "at " << x << ", " << y << ": the short link's pixel taps another";
            } else if (isColour(page, x, y, 0x0000c0)) {
                longOnes += tappedAt(page, 1, x, y);
            }
        }
    EXPECT_GT(shortOnes, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(longOnes, 0) << "the long link is tapped where it is drawn";
}

} // namespace pagerenderertest
