#pragma once

// URL requests over libcurl. An asynchronous connection runs on the main
// run loop: a timer polls every transfer in flight and calls the delegate
// there (response, data, end, or failure). A synchronous request blocks the
// calling thread (the promotion view's background threads use it).

#include <cstdint>
#include <string>

namespace host {

class NSURLConnection;

struct NSURLRequest {
    std::string url;
    /// Whole-request time-out in seconds.
    double timeoutSeconds = 60.0;
    /// "GET" or "POST".
    std::string method = "GET";
    std::string body;
    std::string contentType;
};

class NSURLConnectionDelegate {
public:
    virtual ~NSURLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(NSURLConnection* connection, long status) {}
    virtual void connectionDidReceiveData(NSURLConnection* connection, const std::string& data) {}
    virtual void connectionDidFinishLoading(NSURLConnection* connection) {}
    virtual void connectionDidFailWithError(NSURLConnection* connection, const std::string& error) {}
};

class NSURLConnection {
public:
    /// Starts an asynchronous request; null when it cannot be made (an
    /// address that is not http or https). The connection lives until its
    /// delegate has heard the end or the failure, or until `cancel`; the
    /// delegate must outlive it or cancel it.
    static NSURLConnection* connectionWithRequest(const NSURLRequest& request, NSURLConnectionDelegate* delegate);

    /// Stops the request; the delegate hears nothing more. Called while the
    /// delegate hears the end, it does nothing (the connection goes anyway).
    void cancel();

    /// A blocking request. True when a reply came (whatever its status),
    /// with its status and body; false with `error` set otherwise.
    static bool sendSynchronousRequest(const NSURLRequest& request, long& status, std::string& body,
                                       std::string* error = nullptr);

    /// Transfers in flight.
    static int activeConnections();

private:
    struct Impl;
    NSURLConnection() = default;
    ~NSURLConnection();
    static void poll();

    Impl* m_impl = nullptr;
    NSURLConnectionDelegate* m_delegate = nullptr;
    /// Set while the delegate hears the end: a cancel then does nothing.
    bool m_ending = false;
    friend struct Poller;
};

/// Whether an address is an http or https address.
bool isWebAddress(const std::string& url);

} // namespace host
