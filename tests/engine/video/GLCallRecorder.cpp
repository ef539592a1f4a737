/*
 * Puts functions with the names of GL entry points in front of the real library. Each wrapper
 * turns its arguments into doubles, hands them to note, which stores them only between start and
 * stop, and then forwards the call to the next definition of that name. The recorded list is
 * shared by the whole process and survives stop, so a test starts, draws, stops and then asks
 * count, drawCalls or called. Calls are forwarded whether or not recording is on, so rendering
 * goes on as usual.
 */
#include "GLCallRecorder.h"

#include <dlfcn.h>

namespace testsupport {

namespace {

// Mesa's software driver is unloaded when the display closes, so what it keeps
// for the process can no longer be traced to it when leaks are checked; keep
// it loaded so those blocks are recognised as the GL library's.
struct SKeepSoftwareDriverLoaded {
    SKeepSoftwareDriverLoaded()
    {
        // RTLD_NODELETE keeps the library mapped even after its last handle is closed, so the
        // handle isn't stored. If the file can't be loaded, the call returns null and the tests
        // run without this.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL);
    }
} g_keepDriver;

// Off at start, so GL calls made while a fixture sets up its context are forwarded but not kept.
bool g_recording = false;
std::vector<GLCall> g_calls;

void note(const char* name, std::vector<double> args)
{
    if (g_recording)
        g_calls.push_back({name, std::move(args)});
}

// RTLD_NEXT searches only the objects loaded after this one. An ordinary lookup could return the
// wrapper itself, which would then call itself without end.
template <class F>
F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
} // namespace

void GLCallRecorder::start()
{
    g_calls.clear();
    g_recording = true;
}

// Leaves the list in place so it can be examined; only the next start empties it.
void GLCallRecorder::stop() { g_recording = false; }

// Refers to the live list, not a copy: the next start clears what the caller sees.
const std::vector<GLCall>& GLCallRecorder::calls() { return g_calls; }

int GLCallRecorder::count(const char* name)
{
    int n = 0;
    for (const GLCall& c : g_calls)
        n += c.Name == name;
    return n;
}

int GLCallRecorder::drawCalls() { return count("glDrawArrays") + count("glDrawElements"); }

// Compares only as many arguments as are given: an empty list matches any call of that name, and a
// call recorded with fewer arguments never matches. Values must be equal exactly, so a float such
// as 0.1f has to be passed as double(0.1f), not as 0.1.
bool GLCallRecorder::called(const char* name, std::vector<double> args)
{
    for (const GLCall& c : g_calls) {
        if (c.Name != name || c.Args.size() < args.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < args.size(); ++i)
            same = same && c.Args[i] == args[i];
        if (same)
            return true;
    }
    return false;
}

} // namespace testsupport

using testsupport::note;

// Wrappers over the entry points whose use the tests check.
#define ZOZ_FORWARD(ret, name, params, call, ...)                             \
    extern "C" ret name params                                                \
    {                                                                         \
        note(#name, {__VA_ARGS__});                                           \
        static auto fn = testsupport::real<ret(*) params>(#name);             \
        return fn call;                                                       \
    }

// The name serves both as the recorded text and as the lookup key, so it must be spelled as GL
// exports it. The trailing values are what called can compare: glLoadMatrixf records none and
// glMaterialfv leaves out its colour. They are evaluated even when recording is off, so glTexEnvfv
// needs four readable floats at v on every call.
ZOZ_FORWARD(void, glEnable, (GLenum cap), (cap), double(cap))
ZOZ_FORWARD(void, glDisable, (GLenum cap), (cap), double(cap))
ZOZ_FORWARD(void, glBlendFunc, (GLenum s, GLenum d), (s, d), double(s), double(d))
ZOZ_FORWARD(void, glTexEnvi, (GLenum t, GLenum p, GLint v), (t, p, v), double(t), double(p), double(v))
ZOZ_FORWARD(void, glTexEnvf, (GLenum t, GLenum p, GLfloat v), (t, p, v), double(t), double(p), double(v))
ZOZ_FORWARD(void, glTexEnvfv, (GLenum t, GLenum p, const GLfloat* v), (t, p, v), double(t), double(p), double(v[0]),
            double(v[1]), double(v[2]), double(v[3]))
ZOZ_FORWARD(void, glMaterialfv, (GLenum f, GLenum p, const GLfloat* v), (f, p, v), double(f), double(p))
ZOZ_FORWARD(void, glMaterialf, (GLenum f, GLenum p, GLfloat v), (f, p, v), double(f), double(p), double(v))
ZOZ_FORWARD(void, glBindTexture, (GLenum t, GLuint n), (t, n), double(t), double(n))
ZOZ_FORWARD(void, glDepthMask, (GLboolean f), (f), double(f))
ZOZ_FORWARD(void, glShadeModel, (GLenum m), (m), double(m))
ZOZ_FORWARD(void, glActiveTexture, (GLenum t), (t), double(t))
ZOZ_FORWARD(void, glDepthFunc, (GLenum f), (f), double(f))
ZOZ_FORWARD(void, glCullFace, (GLenum f), (f), double(f))
ZOZ_FORWARD(void, glLoadMatrixf, (const GLfloat* m), (m))
ZOZ_FORWARD(void, glDrawArrays, (GLenum m, GLint f, GLsizei c), (m, f, c), double(m), double(f), double(c))
ZOZ_FORWARD(void, glDrawElements, (GLenum m, GLsizei c, GLenum t, const void* i), (m, c, t, i), double(m),
            double(c), double(t))
ZOZ_FORWARD(void, glBufferData, (GLenum t, GLsizeiptr s, const void* d, GLenum u), (t, s, d, u), double(t), double(s))
ZOZ_FORWARD(void, glBufferSubData, (GLenum t, GLintptr o, GLsizeiptr s, const void* d), (t, o, s, d), double(t),
            double(o), double(s))
ZOZ_FORWARD(void, glDeleteBuffers, (GLsizei n, const GLuint* b), (n, b), double(n))
ZOZ_FORWARD(void, glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h), double(x), double(y), double(w),
            double(h))
