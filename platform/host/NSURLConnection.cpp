/*
 * Runs web requests in two ways from one common transfer set-up. Asynchronous ones join a shared
 * curl multi handle and a list of active connections, driven by one repeating timer; when a
 * transfer ends, its connection leaves the list, the delegate is called and the connection is
 * deleted. The blocking call runs a curl handle of its own and touches neither the list nor the
 * timer. Reply bytes gather in a string that must stay at one address until the transfer is over.
 */
#include "NSURLConnection.h"

#include "HostClock.h"
#include "HostLog.h"
#include "RunLoop.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <cctype>
#include <vector>

namespace host {

namespace {

size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void globalInit()
{
    // Requests may start on several threads; the flag lets one of them run curl's global set-up
    // while the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// Sets up a transfer of the request; null for an address that is not on the web.
CURL* makeTransfer(const NSURLRequest& request, std::string* body, curl_slist** headers)
{
    if (!isWebAddress(request.url))
        return nullptr;
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl)
        return nullptr;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only the web: no other protocol, also not through a redirect.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Without this curl may use signals for time-outs, which do not mix with requests on
    // background threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Seconds become whole milliseconds, so the default 60.0 gives 60000. A result of 0 means no
    // overall limit to curl.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    // Nothing cached: every request goes to the server.
    *headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The size goes first because the copying option below takes that many bytes, so the body
        // may contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        if (!request.contentType.empty())
            *headers = curl_slist_append(*headers, ("Content-Type: " + request.contentType).c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, *headers);
    return curl;
}

} // namespace

bool isWebAddress(const std::string& url)
{
    // Eight characters are the length of the longer prefix; a shorter or empty address just gives
    // a shorter head. Lowering the case lets an address in capitals pass.
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

struct NSURLConnection::Impl {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
};

struct Poller {
    CURLM* multi = nullptr;
    std::vector<NSURLConnection*> active;
    NSTimerRef timer;

    static Poller& get()
    {
        static Poller poller;
        return poller;
    }
};

NSURLConnection::~NSURLConnection()
{
    if (m_impl) {
        Poller& p = Poller::get();
        // The handle leaves the multi handle before it is cleaned up, as curl requires, and the
        // header list is freed after the handle that points to it.
        curl_multi_remove_handle(p.multi, m_impl->curl);
        curl_easy_cleanup(m_impl->curl);
        curl_slist_free_all(m_impl->headers);
        delete m_impl;
    }
}

NSURLConnection* NSURLConnection::connectionWithRequest(const NSURLRequest& request, NSURLConnectionDelegate* delegate)
{
    std::unique_ptr<Impl> impl(new Impl);
    impl->curl = makeTransfer(request, &impl->body, &impl->headers);
    if (!impl->curl) {
        curl_slist_free_all(impl->headers);
        return nullptr;
    }
    Poller& p = Poller::get();
    if (!p.multi)
        p.multi = curl_multi_init();
    NSURLConnection* connection = new NSURLConnection;
    connection->m_impl = impl.release();
    connection->m_delegate = delegate;
    curl_multi_add_handle(p.multi, connection->m_impl->curl);
    p.active.push_back(connection);
    // One timer serves all transfers. The poll drops it when the list is empty, so a new request
    // may have to start another.
    if (!p.timer || !p.timer->isValid())
        p.timer = NSTimer::scheduledTimerWithTimeInterval(0.01, &NSURLConnection::poll, true);
    return connection;
}

void NSURLConnection::cancel()
{
    // The poll has already taken this connection off the list and deletes it once the delegate
    // returns; deleting it here as well would free it twice.
    if (m_ending)
        return;
    Poller& p = Poller::get();
    p.active.erase(std::remove(p.active.begin(), p.active.end(), this), p.active.end());
    delete this;
}

int NSURLConnection::activeConnections()
{
    return static_cast<int>(Poller::get().active.size());
}

void NSURLConnection::poll()
{
    Poller& p = Poller::get();
    if (p.active.empty()) {
        if (p.timer)
            p.timer->invalidate();
        p.timer.reset();
        return;
    }
    // On a virtual clock the run loop does not wait by itself: give the
    // network a little real time on each poll.
    Clock* clock = hostClock();
    int running = 0;
    curl_multi_perform(p.multi, &running);
    if (clock && clock->isVirtual()) {
        curl_multi_wait(p.multi, nullptr, 0, 10, nullptr);
        curl_multi_perform(p.multi, &running);
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(p.multi, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        auto it = std::find_if(p.active.begin(), p.active.end(),
                               [&](NSURLConnection* c) { return c->m_impl->curl == msg->easy_handle; });
        if (it == p.active.end())
            continue;
        NSURLConnection* c = *it;
        // Taken off the list before the delegate is called, since a delegate that starts a request
        // appends to the list and could leave the iterator invalid.
        p.active.erase(it);
        c->m_ending = true;
        // Copied now because the message is no longer valid once the handle leaves the multi
        // handle, which the delete at the end causes.
        CURLcode result = msg->data.result;
        NSURLConnectionDelegate* delegate = c->m_delegate;
        // An HTTP error status still counts as a reply: a 404 reaches the delegate as a response
        // with its body, not as a failure.
        if (result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(c->m_impl->curl, CURLINFO_RESPONSE_CODE, &status);
            std::string body = std::move(c->m_impl->body);
            if (delegate) {
                delegate->connectionDidReceiveResponse(c, status);
                if (!body.empty())
                    delegate->connectionDidReceiveData(c, body);
                delegate->connectionDidFinishLoading(c);
            }
        } else {
            std::string error = curl_easy_strerror(result);
            logf(LOG_INFO, "request failed: %s", error.c_str());
            if (delegate)
                delegate->connectionDidFailWithError(c, error);
        }
        delete c;
    }
}

bool NSURLConnection::sendSynchronousRequest(const NSURLRequest& request, long& status, std::string& body,
                                             std::string* error)
{
    body.clear();
    status = 0;
    curl_slist* headers = nullptr;
    CURL* curl = makeTransfer(request, &body, &headers);
    if (!curl) {
        curl_slist_free_all(headers);
        if (error)
            *error = "not a web address";
        return false;
    }
    CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    else if (error)
        *error = curl_easy_strerror(result);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // A transfer that broke off may have left part of a reply; the caller gets an empty body and
    // status 0 instead.
    if (result != CURLE_OK)
        body.clear();
    return result == CURLE_OK;
}

} // namespace host
