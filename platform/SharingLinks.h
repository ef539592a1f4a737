#pragma once

// The sharing link and the more-games link: each fetches an address over
// the network with a spinner over the GL view, then hands the link to the
// URL opener, or shows the no-network alert when the fetch fails. The GL
// view starts a request on the frames of their game states while the
// session's flag is set and none is in flight.

#include "NSURLConnection.h"
#include "UIAlertView.h"

#include <string>

class TwitterUtilityDelegate : public host::NSURLConnectionDelegate {
public:
    void connectionDidReceiveResponse(host::NSURLConnection* connection, long status) override;
    void connectionDidReceiveData(host::NSURLConnection* connection, const std::string& data) override;
    void connectionDidFinishLoading(host::NSURLConnection* connection) override;
    void connectionDidFailWithError(host::NSURLConnection* connection, const std::string& error) override;
};

class MoreThorskDelegate : public host::NSURLConnectionDelegate {
public:
    void connectionDidFinishLoading(host::NSURLConnection* connection) override;
    void connectionDidFailWithError(host::NSURLConnection* connection, const std::string& error) override;
};

/// The request objects while a request is in flight, else null.
extern TwitterUtilityDelegate* g_pTwDelegate;
extern MoreThorskDelegate* g_pMSDelegate;
/// The spinners over the GL view while a request is in flight.
extern host::UIActivityIndicatorView* activity;
extern host::UIActivityIndicatorView* MS_activity;
/// The bytes of the sharing reply received so far.
extern std::string* receivedData;

extern const char* const k_gameCode;
extern const char* const k_version;
/// The sharing request's language code per game language.
extern const char* const k_langText[8];

/// Makes the request object and its spinner (hidden) over the GL view.
void TwitterInitialize();
/// Asks the promotion server for the sharing link.
void TouchTwitter();
void MoreThorskInitialize();
/// Probes the more-games link.
void TouchMoreThorsk();

/// Drops the requests in flight without a word (the GL view is going).
void CancelLinkRequests();

/// The sharing request's address for the game language (0 to 7).
std::string TwitterRequestAddress(int language);
/// Shows the no-network alert in a game language (0 to 7).
void ShowNoNetworkAlert(int language);
