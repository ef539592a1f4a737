// The web reply as the socket receives it: a reply arriving in reads of any
// size (its header split anywhere), assembled until it is whole however it
// is framed (a length, chunks, the close), then handed on.

#include "FuzzTarget.h"

#include "CIPhoneSocket.h"
#include "OnlineConfigWriter.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace vendrel;

namespace {

struct BodyKeeper : TamblorSocketObserver {
    std::string request = "GET / HTTP/1.1\r\n\r\n";
    std::string body;
    int replies = 0;
    const char* GetRequestData() override { return request.c_str(); }
    int GetRequestLength() override { return int(request.size()); }
    void SetResponseData(char* data, int length) override
    {
        body.assign(data, size_t(length));
        ++replies;
    }
};

// A connected socket whose reads give the input in pieces of one size.
struct ScriptedSocket : CIPhoneSocket {
    std::string input;
    size_t at = 0;
    size_t piece = 1;

    explicit ScriptedSocket(BodyKeeper* keeper) : CIPhoneSocket("web.test", 80, keeper) {}
    void SendNow()
    {
        Start();
        m_state = Send_;
    }
    int Select(int) override { return 1; }
    int Send(const char*, int length) override { return length; }
    int Recv(char* buffer, int size) override
    {
        if (at >= input.size())
            return 0;
        const size_t n = std::min({piece, size_t(size), input.size() - at});
        std::memcpy(buffer, input.data() + at, n);
        at += n;
        return int(n);
    }
    int CloseSocket() override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    BodyKeeper keeper;
    ScriptedSocket socket(&keeper);
    // The first two bytes give the size of every read (0: the read buffer's 2,048).
    socket.piece = size_t(data[0] | data[1] << 8) % 2049;
    if (socket.piece == 0)
        socket.piece = 2048;
    socket.input.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    socket.SendNow();
    // One read a step: the reply is in or refused after as many steps as reads.
    for (size_t steps = 0; socket.IsInProgress() && steps < socket.input.size() + 4; ++steps)
        socket.Run();
    if (keeper.replies > 1)
        __builtin_trap();
    return 0;
}

std::vector<std::string> ThorskFuzzSeeds()
{
    auto withReads = [](int piece, const std::string& reply) {
        return std::string(1, char(piece & 0xff)) + char(piece >> 8) + reply;
    };
    const std::string body = fixtures::webReplyBody(15, true, "u|77|t|5|welcome");
    auto declared = [&](const std::string& length, const std::string& rest) {
        return "HTTP/1.1 200 OK\r\nContent-Length:" + length + "\r\n\r\n" + rest;
    };
    return {
        withReads(0, fixtures::httpReply(body)),
        withReads(1, fixtures::httpReply(body)),
        withReads(7, fixtures::httpReply(body)),
        withReads(2048, fixtures::httpReply(std::string(5000, 'x'))),
        withReads(3, declared("0", "")),
        withReads(5, declared("1", "ab")),
        withReads(64, declared(" 1048576", std::string(3000, 'y'))),
        withReads(64, declared("1048577", "z")),
        withReads(64, declared("2147483647", "z")),
        withReads(64, declared("99999999999999999999", "z")),
        withReads(64, declared("-1", "z")),
        withReads(9, "HTTP/1.1 200 OK\r\nContent-Length: 4"),
        withReads(9, "HTTP/1.1 200 OK\r\n\r\nno length"),
        withReads(4, std::string("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nab\0cdef", 45)),
        withReads(5, "HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\nok"),
        withReads(5, "HTTP/1.1 200 OK\r\nContent-Length: 2, 2\r\nContent-Length: 3\r\n\r\nok"),
        withReads(3, "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\n\r\n"),
        withReads(6, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3;a=\"b\"\r\nabc\r\n"
                     "a\r\n0123456789\r\n0\r\nX-T: 1\r\n\r\n"),
        withReads(2, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffff\r\n" + std::string(300, 'c')),
        withReads(64, "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n"),
        withReads(64, "HTTP/1.0 200 OK\r\n\r\n" + body),
    };
}
