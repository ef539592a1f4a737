#pragma once

// The chat stream as the server writes it, read with a streaming XML parser
// (expat) and built into the chat library's trees by this reader alone: no
// byte of the stream reaches the library's own parser. Its handler is given,
// through handleTag, the stream's opening, each element of the stream's
// root (a stanza, the features, an error) once it is complete, and null at
// the stream's end; each tree is deleted once the handler returns.
//
// The stream is read as XMPP restricts XML: no comments, processing
// instructions, document types or entity references other than the five
// predefined ones (character references are XML's own), UTF-8 only, every
// prefix declared, and a root that is the stream's (<stream> of
// http://etherx.jabber.org/streams). An element of the root is built as a
// tree that stands alone: the declarations of the root that are in scope
// inside it are declared on it as well, so that each of its names means
// what it meant in the stream.
//
// Each element of the root is bounded: the nesting, counted from the root
// as one level, and the bytes read since the last element of the root was
// complete. The root declares at most 16 namespaces, as each element of
// the root carries them. Past a bound, or on anything that is no such XML, the
// reader refuses the stream and reads no more of it; the trees built stay
// within the nesting bound, and none is built or walked by recursion here.

#include <gloox/tag.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gloox {
class TagHandler;
}

namespace vendrel {

class TamblorChatStreamReader {
public:
    enum class Status {
        Reading,   ///< within a stream, or waiting for one
        Restarted, ///< the handler restarted the stream (see RestartAfterElement)
        Ended,     ///< the stream's root closed, or the handler stopped the reading
        Refused,   ///< not such XML, or past a bound: nothing more is read
    };

    /// `maxDepth`: most levels open at once, the stream's root included;
    /// `maxElementBytes`: most bytes of one element of the root.
    TamblorChatStreamReader(gloox::TagHandler& handler, size_t maxDepth, size_t maxElementBytes);
    ~TamblorChatStreamReader();
    TamblorChatStreamReader(const TamblorChatStreamReader&) = delete;
    TamblorChatStreamReader& operator=(const TamblorChatStreamReader&) = delete;

    /// Reads bytes of the stream; returns how many it took. It takes them
    /// all unless the stream restarts, ends or is refused on the way: after
    /// Restarted the bytes not taken begin the new stream, after Ended and
    /// Refused they are no part of the stream.
    size_t Read(const char* data, size_t size);
    /// A new stream from its first byte: what was read before is dropped.
    void Reset();
    /// From inside the handler: the stream ends with the element just
    /// handed over and a new one begins with the next byte.
    void RestartAfterElement() { m_restart = true; }
    /// From inside the handler: nothing more is read of the stream.
    void Stop() { m_stop = true; }

    Status status() const { return m_status; }
    /// Why the stream was refused ("" while it was not).
    const std::string& fault() const { return m_fault; }
    /// Levels open now, the stream's root included.
    size_t depth() const { return m_depth; }

private:
    struct Parser;

    gloox::TagHandler& m_handler;
    const size_t m_maxDepth;
    const size_t m_maxElementBytes;
    std::unique_ptr<Parser> m_parser;
    Status m_status = Status::Reading;
    std::string m_fault;
    size_t m_depth = 0;
    // Bytes given to the parser since the stream began, and where the last
    // element of the root (or the root's opening) ended among them.
    unsigned long long m_fed = 0;
    unsigned long long m_settled = 0;
    bool m_restart = false;
    bool m_stop = false;
    // The element of the root being built, from it down to the innermost
    // element open (not owned while empty: the tree is its first entry).
    std::vector<gloox::Tag*> m_open;
    // Text of the innermost element not yet added to it.
    std::string m_text;
    // Declarations read for the element that starts next, and those of the
    // root, in their order: prefix ("" for the default) and namespace.
    std::vector<std::pair<std::string, std::string>> m_declarations;
    std::vector<std::pair<std::string, std::string>> m_rootDeclarations;

    void Refuse(const std::string& why);
    void Settle();
    void FlushText();
    void DeleteOpen();
    /// After a whole element was handed over: stops the parser where the
    /// handler ended the stream, or pauses it where the stream restarts.
    void HaltIfAsked();
    gloox::Tag* Build(const char* name, const char** attributes);
    void OnStart(const char* name, const char** attributes);
    void OnEnd();
    void OnText(const char* text, int length);
    void OnDeclaration(const char* prefix, const char* uri);

    friend struct ReaderCallbacks;
};

} // namespace vendrel
