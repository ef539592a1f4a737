// Speed of the chat's stream reader on one element of the stream built of
// many small parts (goal: a cost that grows with the bytes, not faster):
// attributes, namespace declarations and empty children, each at two
// sizes eight times apart, up to the reader's byte bound. The bytes a
// second are printed for each; at eight times the size they should stay
// about the same (an element of many attributes once cost their square).

#include "TamblorChatClient.h"
#include "TamblorChatStreamReader.h"

#include <benchmark/benchmark.h>

#include <gloox/taghandler.h>

#include <cstdio>
#include <string>

namespace {

struct Dropped : gloox::TagHandler {
    size_t trees = 0;
    void handleTag(gloox::Tag* tag) override { trees += tag != nullptr; }
};

enum Kind { kAttributes, kDeclarations, kChildren };

// A stream's opening and one message of `count` parts of the kind.
std::string Element(Kind kind, int count)
{
    std::string bytes = "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>"
                        "<message";
    for (int part = 0; part < count; ++part) {
        const std::string n = std::to_string(part);
        if (kind == kAttributes)
            bytes += " a" + n + "=''";
        else if (kind == kDeclarations)
            bytes += " xmlns:p" + n + "='u'";
    }
    bytes += ">";
    if (kind == kChildren)
        for (int part = 0; part < count; ++part)
            bytes += "<a/>";
    return bytes + "</message>";
}

void BM_ChatStreamRead(benchmark::State& state)
{
    const std::string bytes = Element(Kind(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        Dropped dropped;
        vendrel::TamblorChatStreamReader reader(dropped, vendrel::TamblorChatClient::kMaxDepth,
                                                vendrel::TamblorChatClient::kMaxOpenElement);
        reader.Read(bytes.data(), bytes.size());
        if (dropped.trees != 2 || reader.status() != vendrel::TamblorChatStreamReader::Status::Reading)
            state.SkipWithError("the element was not read whole");
        benchmark::DoNotOptimize(dropped.trees);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

} // namespace

// Attributes of some 10 bytes, declarations of 17, children of 4: both sizes of
// each stay within the 1 MiB an element may take.
BENCHMARK(BM_ChatStreamRead)
    ->Args({kAttributes, 10000})
    ->Args({kAttributes, 80000})
    ->Args({kDeclarations, 7000})
    ->Args({kDeclarations, 56000})
    ->Args({kChildren, 30000})
    ->Args({kChildren, 240000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
