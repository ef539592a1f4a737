#include "GLBackend.h"

#include "HeadlessGLContext.h"
#include "HostLog.h"
#include "InputScript.h"

namespace host {

namespace {

class HeadlessBackend : public GLBackend {
public:
    explicit HeadlessBackend(std::unique_ptr<InputScript> script) : m_script(std::move(script)) {}

    bool createContext() override
    {
        // The pbuffer is only there to make the context current; the GL view
        // draws into its own framebuffer object.
        if (!m_gl.create(kViewWidth, kViewHeight)) {
            logf(LOG_ERROR, "no headless GL ES 1.1 context: %s", m_gl.error().c_str());
            return false;
        }
        return true;
    }

    bool makeCurrent(bool current) override
    {
        if (!current)
            return true;
        return m_gl.makeCurrent();
    }

    void destroyContext() override { m_gl.destroy(); }

    // Nothing to show; a screenshot reads the renderbuffer back on demand.
    void present(unsigned, UIInterfaceOrientation) override {}

    bool isHeadless() const override { return true; }

    void dispatchDue(int64_t nowMicros) override
    {
        if (m_script && m_sink)
            m_script->dispatchDue(nowMicros, *m_sink);
    }

    int64_t nextEventTime() const override { return m_script ? m_script->nextEventTime() : -1; }

    void waitUntil(const Clock&, int64_t) override {}

private:
    HeadlessGLContext m_gl;
    std::unique_ptr<InputScript> m_script;
};

} // namespace

std::unique_ptr<GLBackend> createHeadlessBackend(std::unique_ptr<InputScript> script)
{
    return std::unique_ptr<GLBackend>(new HeadlessBackend(std::move(script)));
}

} // namespace host
