// Web-service replies: the HTTP reply reader of the socket, then the reply
// body through the reply parser of every web service.

#include "FuzzTarget.h"

#include "OnlineConfigWriter.h"
#include "TamblorHttp.h"
#include "TamblorHttpReply.h"
#include "TamblorLogin.h"
#include "TamblorMessage.h"
#include "TamblorSocket.h"
#include "TamblorUser.h"
#include "TamblorUserFriend.h"

#include <string>

using namespace vendrel;

namespace {

// Gives each service a reply as if its request had just completed.
template <typename Service>
struct Fed : Service {
    void Feed(const std::string& body)
    {
        this->m_request->SetResponseData(const_cast<char*>(body.data()), int(body.size()));
        this->OnUpdateParse();
        // The accessors read what the parser stored.
        (void)this->GetUID();
    }
};

// The body the socket would hand on, the connection closing after the
// input; the whole input when it is no HTTP reply at all, so that the
// services' parsers see every shape of body.
std::string Read(const std::string& bytes)
{
    TamblorHttpReply reply{size_t(TamblorSocket::kMaxReplyLength)};
    reply.Feed(bytes.data(), bytes.size());
    return reply.Close() == TamblorHttpReply::Complete ? reply.Body() : bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string reply = Read(bytes);
    // Bodies are text: a zero byte ends them, as it ends a socket read.
    const std::string body = reply.substr(0, reply.find('\0'));
    Fed<TamblorWebComponent>().Feed(body);
    Fed<TamblorLogin>().Feed(body);
    Fed<TamblorUser> user;
    user.Feed(body);
    for (int i = -1; i <= user.getNumberUserGameList(); ++i)
        (void)user.getUserGameName(i);
    Fed<TamblorMessage> messages;
    messages.Feed(body);
    for (int i = -1; i <= messages.getMsgListCount(); ++i)
        (void)messages.getMsgCreatedTime(i);
    Fed<TamblorUserFriend> friends;
    friends.Feed(body);
    for (int i = -1; i <= friends.GetFriendsCount(); ++i)
        (void)friends.GetAvatarId(i);
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    using fixtures::webReplyBody;
    const std::string bodies[] = {
        webReplyBody(15, true, "u|77|t|5|welcome"),
        webReplyBody(16, true, "k|6|"),
        webReplyBody(11, false, "48|u|Hero2"),
        webReplyBody(61, true, "x|2|y|first^Mia^FR^4.5,1,9^120^3^Thorsk^8^en^s9^a:b|v^Bo^DE^2,0,1^7^1^^0^de^plain^zz"),
        webReplyBody(73, true, "12"),
        webReplyBody(74, true, "a^0^0^0|x^1^2^3|c^4^5^6|d^7^8^9|e^1^1^1|f^2^2^2"),
        webReplyBody(75, true, "x|2|y|41^2^Hello^Mia^more^2009-07-01 12:00:00^1|42^3^Hi^Bo^^2009-01-01 00:00:00^0"),
        webReplyBody(92, true, "x|1|y|7^Sent^more^Bo^2009-07-01 12:00:00^0"),
        webReplyBody(76, true, "body|with|bars"),
        webReplyBody(81, true, "n|Mia|x|12|x|Mia|x|m@x.org|x|5|x|FR|x|s3|x|p:q|x|4|x|one|x|two|x|1|x|three|x|8|x|120"),
        webReplyBody(63, true, "n|Mia|p1^Thorsk^4|p2^Other^0"),
        webReplyBody(64, true, "t|0|a|one^two^3"),
        webReplyBody(65, true, "n|Mia|data|more"),
        webReplyBody(67, true, "4.5,1,9"),
        webReplyBody(70, true, "n|Mia|x|s6|x|c"),
        webReplyBody(90, true, "x|ICONDATA|x|abc|x|17"),
        webReplyBody(103, true, "a^b^2|s1^x:y^0"),
        webReplyBody(553, true, "x|FR"),
    };
    std::vector<std::string> seeds;
    for (const std::string& body : bodies)
        seeds.push_back(fixtures::httpReply(body));
    seeds.push_back("<html><body>500</body></html>");
    // Counts, ids and numbers at their extremes, lists with no, one and many
    // records, and values longer than the buffers they are read through.
    const std::string longValue(700, 'v');
    std::string manyRecords;
    for (int i = 0; i < 3000; ++i)
        manyRecords += "|p^n^" + std::to_string(i);
    for (const char* count : {"0", "1", "2147483647", "2147483648", "-1", "-2147483648", "99999999999999999999"}) {
        seeds.push_back(fixtures::httpReply(webReplyBody(61, true, std::string("x|") + count + "|y|a^b^c^1,2,3^4^5^g^7^en^s1^x")));
        seeds.push_back(fixtures::httpReply(webReplyBody(75, true, std::string("x|") + count + "|y|1^2^t^s^m^2009-07-01 12:00:00^1")));
        seeds.push_back(fixtures::httpReply(webReplyBody(92, true, std::string("x|") + count + "|y" + manyRecords)));
        seeds.push_back(fixtures::httpReply(webReplyBody(73, true, count)));
        seeds.push_back(fixtures::httpReply("f|" + std::string(count) + "|r|s|x"));
        seeds.push_back(fixtures::httpReply("g|" + std::string(count) + "|r|e|" + count));
    }
    seeds.push_back(fixtures::httpReply(webReplyBody(61, true, "x|1|y|" + longValue + "^" + longValue + "^s" + longValue)));
    seeds.push_back(fixtures::httpReply(webReplyBody(81, true, "n|" + longValue + "|x|" + longValue)));
    seeds.push_back(fixtures::httpReply(webReplyBody(63, true, "n|Mia" + manyRecords)));
    seeds.push_back(fixtures::httpReply(webReplyBody(103, true, manyRecords.substr(1))));
    seeds.push_back(fixtures::httpReply(webReplyBody(90, true, "x|" + longValue + "|x|" + longValue + "|x|-2147483648")));
    seeds.push_back(fixtures::httpReply(webReplyBody(75, true, "")));
    seeds.push_back(fixtures::httpReply(webReplyBody(61, true, "x|1|y|")));
    seeds.push_back(fixtures::httpReply(""));
    return seeds;
}
