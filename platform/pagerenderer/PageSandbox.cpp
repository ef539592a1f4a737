#include "PageSandbox.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace host {
namespace page_renderer {

namespace {

/// Rules being added to a filter for one architecture: a call that
/// architecture does not have is left out, since nothing there can make it.
struct Rules {
    scmp_filter_ctx ctx;
    uint32_t arch;
    int failed = 0;
    void allow(const char* call) { add(SCMP_ACT_ALLOW, call, 0, nullptr); }
    void allowIf(const char* call, const scmp_arg_cmp& cmp) { add(SCMP_ACT_ALLOW, call, 1, &cmp); }
    void allowIf(const char* call, const scmp_arg_cmp& first, const scmp_arg_cmp& second)
    {
        const scmp_arg_cmp both[] = {first, second};
        add(SCMP_ACT_ALLOW, call, 2, both);
    }
    void end(const char* call) { add(SCMP_ACT_KILL_PROCESS, call, 0, nullptr); }
    void add(uint32_t action, const char* call, unsigned count, const scmp_arg_cmp* cmp)
    {
        if (seccomp_syscall_resolve_name_arch(arch, call) < 0)
            return;
        // Rules name calls by this machine's numbers (or the library's
        // stand-ins for calls it lacks); the library puts each in the
        // architecture's own.
        const int rc = seccomp_rule_add_array(ctx, action, seccomp_syscall_resolve_name(call), count, cmp);
        if (rc != 0 && failed == 0)
            failed = rc;
    }
};

/// A test of a call's argument `arg`: masked by `mask` (all bits when 0) equal to `value`.
scmp_arg_cmp argument(unsigned arg, scmp_datum_t value, scmp_datum_t mask = 0)
{
    scmp_arg_cmp cmp{};
    cmp.arg = arg;
    cmp.op = mask ? SCMP_CMP_MASKED_EQ : SCMP_CMP_EQ;
    cmp.datum_a = mask ? mask : value;
    cmp.datum_b = mask ? value : 0;
    return cmp;
}

/// A Landlock call; arguments it does not take are 0.
long landlock(long call, long a, long b, long c)
{
    return syscall(call, a, b, c, 0L);
}

} // namespace

int addSandboxRules(scmp_filter_ctx ctx, uint32_t arch, pid_t self)
{
    Rules rules{ctx, arch};
    const scmp_datum_t pid = static_cast<scmp_datum_t>(self);
    // Reading: the request, and the page's files, opened for reading only.
    for (const char* call : {"read", "readv", "pread64", "close", "fstat", "fstat64", "newfstatat", "fstatat64", "statx",
                             "lseek", "_llseek", "fcntl", "fcntl64", "readlink", "readlinkat"})
        rules.allow(call);
    // The bit of O_TMPFILE that is not O_DIRECTORY (the C library's
    // __O_TMPFILE holds both): a folder may be opened, no file made in it.
    const scmp_datum_t tmpFile = 020000000;
    const scmp_datum_t writing = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | tmpFile;
    rules.allowIf("openat", argument(2, 0, writing));
    // Confining its files further, once it knows the page's folder.
    for (const char* call : {"landlock_create_ruleset", "landlock_add_rule", "landlock_restrict_self"})
        rules.allow(call);
    // Writing: the answer and standard error only.
    for (const char* call : {"write", "writev"})
        for (scmp_datum_t fd : {1, 2})
            rules.allowIf(call, argument(0, fd));
    // Memory, never executable.
    for (const char* call : {"mmap", "mmap2", "mprotect"})
        rules.allowIf(call, argument(2, 0, PROT_EXEC));
    for (const char* call : {"munmap", "mremap", "brk", "madvise"})
        rules.allow(call);
    // Time, waiting, its own signals, its end.
    for (const char* call : {"clock_gettime", "clock_gettime64", "clock_getres", "clock_getres_time64", "gettimeofday",
                             "nanosleep", "clock_nanosleep", "clock_nanosleep_time64", "futex", "futex_time64",
                             "sched_yield", "getpid", "gettid", "getrandom", "rt_sigaction", "rt_sigprocmask",
                             "rt_sigreturn", "sigreturn", "sigaltstack", "restart_syscall", "exit", "exit_group"})
        rules.allow(call);
    // Its own limits, read and never set.
    rules.allowIf("prlimit64", argument(0, 0), argument(2, 0));
    for (const char* call : {"kill", "tgkill", "tkill"})
        rules.allowIf(call, argument(0, pid));
    // What only code the page took over would call ends the renderer.
    for (const char* call :
         {"execve", "execveat", "ptrace", "process_vm_readv", "process_vm_writev", "socket", "socketpair", "socketcall",
          "connect", "bind", "listen", "accept", "accept4", "sendto", "sendmsg", "recvfrom", "recvmsg"})
        rules.end(call);
    return rules.failed;
}

bool enterSandbox(std::string& error)
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = std::string("cannot set no new privileges: ") + std::strerror(errno);
        return false;
    }
    // Anything not named by the rules fails as not permitted.
    scmp_filter_ctx ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!ctx) {
        error = "cannot make the system call filter";
        return false;
    }
    const int failed = addSandboxRules(ctx, seccomp_arch_native(), getpid());
    const int loaded = failed != 0 ? 0 : seccomp_load(ctx);
    seccomp_release(ctx);
    if (failed != 0) {
        error = std::string("cannot make the system call filter: ") + std::strerror(-failed);
        return false;
    }
    if (loaded != 0) {
        error = std::string("cannot install the system call filter: ") + std::strerror(-loaded);
        return false;
    }
    return true;
}

bool confineToFolder(const std::string& folder, std::string& error, bool& unsupported)
{
    unsupported = false;
    const long abi = landlock(SYS_landlock_create_ruleset, 0, 0, LANDLOCK_CREATE_RULESET_VERSION);
    // Not built into the kernel, turned off, or unknown to the system call
    // library (so the filter refuses it): the filter alone holds.
    if (abi < 0 && (errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM)) {
        unsupported = true;
        return true;
    }
    if (abi < 0) {
        error = std::string("cannot confine the files: ") + std::strerror(errno);
        return false;
    }
    // Every kind of file access this kernel can confine is confined; only
    // reading beneath the folder is given back.
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                             LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                             LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                             LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                             LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        attr.handled_access_fs |= LANDLOCK_ACCESS_FS_REFER;
    const int ruleset = static_cast<int>(
        landlock(SYS_landlock_create_ruleset, reinterpret_cast<long>(&attr), sizeof attr, 0));
    if (ruleset < 0) {
        error = std::string("cannot confine the files: ") + std::strerror(errno);
        return false;
    }
    bool ok = true;
    // No folder (a page not read from a file): nothing is readable.
    if (!folder.empty()) {
        // A folder that is not there holds nothing to read.
        const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
        beneath.parent_fd = dir;
        if (dir >= 0) {
            ok = landlock(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH,
                          reinterpret_cast<long>(&beneath)) == 0;
            if (!ok)
                error = std::string("cannot confine the files to the page's folder: ") + std::strerror(errno);
            close(dir);
        }
    }
    if (ok && landlock(SYS_landlock_restrict_self, ruleset, 0, 0) != 0) {
        error = std::string("cannot confine the files: ") + std::strerror(errno);
        ok = false;
    }
    close(ruleset);
    return ok;
}

} // namespace page_renderer
} // namespace host
