#include "PageSandbox.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace host {
namespace page_renderer {

namespace {

/// A filter being built; released when it goes.
struct Filter {
    scmp_filter_ctx ctx = nullptr;
    int failed = 0;
    ~Filter()
    {
        if (ctx)
            seccomp_release(ctx);
    }
    void allow(int call) { add(SCMP_ACT_ALLOW, call, 0, nullptr); }
    void allowIf(int call, const scmp_arg_cmp& cmp) { add(SCMP_ACT_ALLOW, call, 1, &cmp); }
    void end(int call) { add(SCMP_ACT_KILL_PROCESS, call, 0, nullptr); }
    void add(uint32_t action, int call, unsigned count, const scmp_arg_cmp* cmp)
    {
        const int rc = seccomp_rule_add_array(ctx, action, call, count, cmp);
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

} // namespace

bool enterSandbox(std::string& error)
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = std::string("cannot set no new privileges: ") + std::strerror(errno);
        return false;
    }
    Filter filter;
    // Anything not named below fails as not permitted.
    filter.ctx = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter.ctx) {
        error = "cannot make the system call filter";
        return false;
    }
    const scmp_datum_t self = static_cast<scmp_datum_t>(getpid());

    // Reading: the request, and the page's files, opened for reading only.
    for (int call : {SCMP_SYS(read), SCMP_SYS(readv), SCMP_SYS(pread64), SCMP_SYS(close), SCMP_SYS(fstat),
                     SCMP_SYS(newfstatat), SCMP_SYS(lseek), SCMP_SYS(fcntl), SCMP_SYS(readlink),
                     SCMP_SYS(readlinkat)})
        filter.allow(call);
    // The bit of O_TMPFILE that is not O_DIRECTORY (the C library's
    // __O_TMPFILE holds both): a folder may be opened, no file made in it.
    const scmp_datum_t tmpFile = 020000000;
    const scmp_datum_t writing = O_ACCMODE | O_CREAT | O_TRUNC | O_APPEND | tmpFile;
    filter.allowIf(SCMP_SYS(openat), argument(2, 0, writing));
    // Writing: the answer and standard error only.
    for (int call : {SCMP_SYS(write), SCMP_SYS(writev)})
        for (scmp_datum_t fd : {1, 2})
            filter.allowIf(call, argument(0, fd));
    // Memory, never executable.
    for (int call : {SCMP_SYS(mmap), SCMP_SYS(mprotect)})
        filter.allowIf(call, argument(2, 0, PROT_EXEC));
    for (int call : {SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(brk), SCMP_SYS(madvise)})
        filter.allow(call);
    // Time, waiting, its own signals and limits, its end.
    for (int call : {SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday), SCMP_SYS(nanosleep),
                     SCMP_SYS(clock_nanosleep), SCMP_SYS(futex), SCMP_SYS(sched_yield), SCMP_SYS(getpid),
                     SCMP_SYS(gettid), SCMP_SYS(getrandom), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask),
                     SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(restart_syscall), SCMP_SYS(exit),
                     SCMP_SYS(exit_group)})
        filter.allow(call);
    filter.allowIf(SCMP_SYS(prlimit64), argument(0, 0));
    filter.allowIf(SCMP_SYS(kill), argument(0, self));
    filter.allowIf(SCMP_SYS(tgkill), argument(0, self));
    filter.allowIf(SCMP_SYS(tkill), argument(0, self));
    // What only code the page took over would call ends the renderer.
    for (int call :
         {SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(ptrace), SCMP_SYS(process_vm_readv),
          SCMP_SYS(process_vm_writev), SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(bind),
          SCMP_SYS(listen), SCMP_SYS(accept), SCMP_SYS(accept4), SCMP_SYS(sendto), SCMP_SYS(sendmsg),
          SCMP_SYS(recvfrom), SCMP_SYS(recvmsg)})
        filter.end(call);
    if (filter.failed != 0) {
        error = std::string("cannot make the system call filter: ") + std::strerror(-filter.failed);
        return false;
    }
    const int loaded = seccomp_load(filter.ctx);
    if (loaded != 0) {
        error = std::string("cannot install the system call filter: ") + std::strerror(-loaded);
        return false;
    }
    return true;
}

} // namespace page_renderer
} // namespace host
