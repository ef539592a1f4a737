#include "PageSandbox.h"

#include "PageExchange.h"
#include "PageFiles.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/capability.h>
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

int addSandboxRules(scmp_filter_ctx ctx, uint32_t arch, pid_t self, bool openFiles)
{
    Rules rules{ctx, arch};
    const scmp_datum_t pid = static_cast<scmp_datum_t>(self);
    // Reading: the request and the page's files, and their facts by
    // descriptor only (a path's facts are not Landlock's to refuse).
    for (const char* call : {"read", "close", "fstat", "fstat64"})
        rules.allow(call);
    // A descriptor's flags may be read, never changed: no owner for its
    // signals, no signal, no non-blocking or asynchronous writes, no new
    // pipe size, which would reach whoever reads the other end.
    for (const char* call : {"fcntl", "fcntl64"})
        for (scmp_datum_t command : {F_GETFD, F_GETFL})
            rules.allowIf(call, argument(1, command));
    if (openFiles) {
        // The bit of O_TMPFILE that is not O_DIRECTORY (the C library's
        // __O_TMPFILE holds both): a folder may be opened, no file made in it.
        // Nor is a path opened only to name it (O_PATH): Landlock checks no
        // such open, and its descriptor would tell any file's facts.
        const scmp_datum_t tmpFile = 020000000;
        const scmp_datum_t refused = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | tmpFile | O_PATH;
        rules.allowIf("openat", argument(2, 0, refused));
    }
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
    for (const char* call : {"munmap", "mremap", "brk"})
        rules.allow(call);
    // Waiting on a lock, its own signals (an abort's), its end. Its signal
    // stack may be asked for (a sanitized build does on the way out), not set.
    for (const char* call : {"futex", "futex_time64", "getpid", "gettid", "rt_sigaction", "rt_sigprocmask",
                             "rt_sigreturn", "sigreturn", "restart_syscall", "exit", "exit_group"})
        rules.allow(call);
    rules.allowIf("sigaltstack", argument(0, 0));
    for (const char* call : {"kill", "tgkill", "tkill"})
        rules.allowIf(call, argument(0, pid));
    // What only code the page took over would call ends the renderer.
    for (const char* call :
         {"execve", "execveat", "ptrace", "process_vm_readv", "process_vm_writev", "socket", "socketpair", "socketcall",
          "connect", "bind", "listen", "accept", "accept4", "sendto", "sendmsg", "recvfrom", "recvmsg"})
        rules.end(call);
    return rules.failed;
}

namespace {

/// Drops every capability this process holds, for good: its bounding set
/// (where it may change it, which takes a capability of its own), its
/// ambient, inheritable, permitted and effective sets. True when none is left.
bool dropCapabilities(std::string& error)
{
    for (int cap = 0; cap < 64; ++cap)
        if (prctl(PR_CAPBSET_READ, cap, 0, 0, 0) == 1 && prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EPERM) {
            error = std::string("cannot drop the capability bounding set: ") + std::strerror(errno);
            return false;
        }
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
        error = std::string("cannot drop the ambient capabilities: ") + std::strerror(errno);
        return false;
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[2] = {};
    if (syscall(SYS_capset, &header, none) != 0) {
        error = std::string("cannot drop the capabilities: ") + std::strerror(errno);
        return false;
    }
    __user_cap_data_struct left[2] = {};
    if (syscall(SYS_capget, &header, left) != 0) {
        error = std::string("cannot read the capabilities: ") + std::strerror(errno);
        return false;
    }
    for (const __user_cap_data_struct& data : left)
        if (data.effective || data.permitted || data.inheritable) {
            error = "capabilities are left after dropping them";
            return false;
        }
    return true;
}

/// Landlock's ruleset attributes as this kernel's interface has them, which
/// the system's headers may predate; a version reads as much of it as it knows.
struct RulesetAttributes {
    uint64_t handledAccessFs = 0;
    uint64_t handledAccessNet = 0;
    uint64_t scoped = 0;
};
const uint64_t kScopeAbstractUnixSocket = 1u << 0;
const uint64_t kScopeSignal = 1u << 1;

/// True when `text` holds a NUL byte, which a path given the system would end at.
bool holdsNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

} // namespace

int landlockVersion()
{
    // A call the system call library cannot name has no rule in the
    // filter, which then refuses it.
    for (const char* call : {"landlock_create_ruleset", "landlock_add_rule", "landlock_restrict_self"})
        if (seccomp_syscall_resolve_name(call) < 0)
            return 0;
    const long abi = landlock(SYS_landlock_create_ruleset, 0, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? static_cast<int>(abi) : 0;
}

bool enterSandbox(int landlockAbi, std::string& error)
{
    if (!dropCapabilities(error))
        return false;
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
    const int failed = addSandboxRules(ctx, seccomp_arch_native(), getpid(), landlockAbi > 0);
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

std::string pageFolderOf(const std::string& base)
{
    const std::string path = pageFilePath(base);
    return !path.empty() && path[0] == '/' ? folderOf(path) : std::string();
}

bool confineToFolder(const std::string& folder, int abi, std::string& error)
{
    if (holdsNul(folder)) {
        error = "cannot confine the files to a folder named with a NUL byte";
        return false;
    }
    // Without Landlock the filter opens no file: nothing is left to confine.
    if (abi <= 0)
        return true;
    // Every kind of file access this kernel can confine is confined; only
    // reading beneath the folder is given back. Signals and abstract
    // sockets reach nothing outside, where the kernel can scope them.
    RulesetAttributes attr;
    attr.handledAccessFs = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                           LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                           LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                           LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                           LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        attr.handledAccessFs |= LANDLOCK_ACCESS_FS_REFER;
    // A version reads the attributes it knows, and no more may be given it.
    size_t size = sizeof attr.handledAccessFs;
    if (abi >= 4)
        size += sizeof attr.handledAccessNet;
    if (abi >= 6) {
        attr.scoped = kScopeAbstractUnixSocket | kScopeSignal;
        size += sizeof attr.scoped;
    }
    const int ruleset = static_cast<int>(
        landlock(SYS_landlock_create_ruleset, reinterpret_cast<long>(&attr), static_cast<long>(size), 0));
    if (ruleset < 0) {
        error = std::string("cannot confine the files: ") + std::strerror(errno);
        return false;
    }
    bool ok = true;
    // No folder (a page not read from a file): nothing is readable.
    if (!folder.empty()) {
        // A folder that is not there holds nothing to read.
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
