#pragma once

// How deep the elements of the chat stream nest, followed over the bytes as
// they arrive, before the chat library's parser sees them. The library
// builds every element as a tree and walks it one stack frame a level
// (serialising, copying, deleting), so a peer's nesting must be bounded
// before the tree is built; this builds nothing.
//
// The nesting is counted the way the library's parser nests (it is no full
// XML reader) and never less: every start tag opens a level, a processing
// instruction too (the parser keeps "<?name ...?>" as an element), and an
// end tag closes one, except the ones the parser ignores: "</stream:stream>",
// and "</stream>" while the prefix "stream" of a tag since the last close
// still stands (the parser keeps a tag's prefix until an element closes).
// Any other end tag closes a level, "</x:stream>" and "</bytestream>" too,
// so that such elements in stanzas leave nothing counted behind. Quoted
// attribute values and CDATA sections are skipped as the parser skips
// them. The stream's root is a level of its own.
//
// The parser keeps what it holds across the stream's restarts (STARTTLS,
// the login) and even across connections: the count is set back only when
// the parser is known to hold nothing, that is when it reports a stream's
// opening (StreamOpened) or drops everything at a parse error (Reset).

#include <cstddef>
#include <cstdint>

namespace vendrel {

class TamblorChatNesting {
public:
    /// Why Scan stopped.
    enum class Stop {
        End,       ///< it took every byte
        StreamTag, ///< the last byte taken ends a tag whose name ends in "stream"
        TooDeep,   ///< the next byte would open an element past the bound
    };

    /// `maxDepth`: most levels open at once, the stream's root included.
    explicit TamblorChatNesting(size_t maxDepth) : m_maxDepth(maxDepth) {}

    /// Takes bytes from `data` on until all are taken, a tag whose name
    /// ends in "stream" is complete (the parser may open a stream with it,
    /// see StreamOpened) or an element would open past the bound; returns
    /// how many were taken. Bytes not taken are for the next call, except
    /// after TooDeep, where the stream must end.
    size_t Scan(const char* data, size_t size, Stop& stop);
    /// The parser reported a stream's opening at the tag Scan last stopped
    /// after: it holds nothing but the stream now.
    void StreamOpened();
    /// The parser dropped all it held (a parse error): nothing is open.
    void Reset();
    /// Levels open now.
    size_t Depth() const { return m_depth; }

private:
    enum class State : uint8_t {
        Text,      // between tags
        Open,      // after '<'
        Name,      // a start tag's name
        Inside,    // a start tag past its name
        Equals,    // after '=' inside a start tag
        Value,     // a quoted attribute value
        Slash,     // after '/' inside a start tag
        EndName,   // an end tag's name
        EndInside, // an end tag past its name
        Bang,      // after "<!": "[CDATA[" must follow
        CData,     // inside a CDATA section
    };

    size_t m_maxDepth;
    size_t m_depth = 0;
    State m_state = State::Text;
    char m_quote = 0;      // the quote that ends the value
    uint8_t m_matched = 0; // "[CDATA[" matched so far, or ']' seen in a row inside one
    // The last six bytes of the tag's name, how many it has (up to 255) and
    // how much of "stream:" it begins with.
    uint64_t m_nameTail = 0;
    uint8_t m_nameLength = 0;
    uint8_t m_prefixMatched = 0;
    // Whether a tag with the prefix "stream" came since a level last closed.
    bool m_streamPrefix = false;

    void StartName() { m_nameTail = 0, m_nameLength = 0, m_prefixMatched = 0; }
    void AddToName(char c);
    bool NameEndsInStream() const;
    /// Whether the parser closes an element at the end tag just read.
    bool EndTagCloses() const;
    void Close();
};

} // namespace vendrel
