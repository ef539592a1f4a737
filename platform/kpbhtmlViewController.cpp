#include "kpbhtmlViewController.h"

#include "HostLog.h"
#include "RunLoop.h"
#include "UIView.h"


kpbhtmlViewController::kpbhtmlViewController() : m_view(new host::UIView()) {}

kpbhtmlViewController::~kpbhtmlViewController()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_saveTimer)
        m_saveTimer->invalidate();
    waitForBackgroundWork();
    delete m_view;
}

void kpbhtmlViewController::waitForBackgroundWork()
{
    if (m_installThread.joinable())
        m_installThread.join();
    if (m_updateThread.joinable())
        m_updateThread.join();
}

void kpbhtmlViewController::startThread(std::thread& thread, void (kpbhtmlViewController::*work)())
{
    if (thread.joinable())
        thread.join();
    thread = std::thread(work, this);
}

void kpbhtmlViewController::runInstall()
{
    saveAllResToDocumentsFolder();
}

void kpbhtmlViewController::runUpdate()
{
    startUpdateHTML();
}

// Stand-in: the showing of the pages. The real view puts a web view over the
// window and runs the update after the pages have loaded; here the pages are
// installed (the installation on its thread, polled every 0.2 s, then the
// pages built from the bundle on the first showing for the language) and the
// view then leaves the window, so the promotion state ends.
void kpbhtmlViewController::startKpbHtmlWithLanguage(int language)
{
    waitForBackgroundWork();
    _gamelanguage = language >= 0 && language < 6 ? language : 0;
    b_thread_done = false;
    getDefaultDocumentsPath();
    startThread(m_installThread, &kpbhtmlViewController::runInstall);
    setUpdateDone(0);
    auto finish = [this] {
        if (m_installThread.joinable())
            m_installThread.join();
        if (b_running_first_time) {
            std::string path;
            GetFileName(("response_" + languageCode() + ".txt").c_str(), false, path);
            makeHTMLFromBoundle(path);
        }
        host::logf(host::LOG_INFO, "promotion pages installed; they cannot be shown here");
        m_view->removeFromSuperview();
    };
    if (!host::RunLoop::mainRunLoop()) {
        finish();
        return;
    }
    if (m_saveTimer)
        m_saveTimer->invalidate();
    m_saveTimer = host::NSTimer::scheduledTimerWithTimeInterval(
        0.2,
        [this, finish] {
            if (!b_thread_done)
                return;
            m_saveTimer->invalidate();
            finish();
        },
        true);
}
