#include "TamblorChatNesting.h"

namespace vendrel {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr uint64_t kNameMask = (uint64_t(1) << 48) - 1;

constexpr uint64_t Packed(const char* text)
{
    uint64_t packed = 0;
    for (; *text; ++text)
        packed = (packed << 8) | uint8_t(*text);
    return packed;
}

constexpr char kCData[] = "[CDATA[";
constexpr char kStreamPrefix[] = "stream:";
constexpr uint8_t kStreamPrefixLength = sizeof kStreamPrefix - 1;

} // namespace

void TamblorChatNesting::AddToName(char c)
{
    m_nameTail = ((m_nameTail << 8) | uint8_t(c)) & kNameMask;
    if (m_prefixMatched == m_nameLength && m_prefixMatched < kStreamPrefixLength
        && c == kStreamPrefix[m_prefixMatched]) {
        if (++m_prefixMatched == kStreamPrefixLength)
            m_streamPrefix = true;
    }
    if (m_nameLength < 255)
        ++m_nameLength;
}

bool TamblorChatNesting::NameEndsInStream() const
{
    return m_nameLength >= 6 && m_nameTail == Packed("stream");
}

bool TamblorChatNesting::EndTagCloses() const
{
    if (!NameEndsInStream())
        return true;
    if (m_prefixMatched == kStreamPrefixLength)
        return false; // "</stream:stream>"
    return m_nameLength != 6 || !m_streamPrefix;
}

void TamblorChatNesting::Close()
{
    if (m_depth > 0)
        --m_depth;
    m_streamPrefix = false;
}

void TamblorChatNesting::StreamOpened()
{
    m_depth = 1;
    m_state = State::Text;
    m_streamPrefix = false;
}

void TamblorChatNesting::Reset()
{
    m_depth = 0;
    m_state = State::Text;
    m_matched = 0;
    m_streamPrefix = false;
    StartName();
}

size_t TamblorChatNesting::Scan(const char* data, size_t size, Stop& stop)
{
    stop = Stop::End;
    for (size_t at = 0; at < size; ++at) {
        const char c = data[at];
        // Where a tag ends: a start tag stays open, a self-closing one or
        // an end tag closes a level; one whose name ends in "stream" stops
        // the scan, as the parser may open or end a stream with it.
        bool tagEnds = false;
        switch (m_state) {
        case State::Text:
            if (c == '<')
                m_state = State::Open;
            break;
        case State::Open:
            if (IsSpace(c) || c == '<')
                break;
            if (c == '/') {
                StartName();
                m_state = State::EndName;
            }
            else if (c == '!') {
                m_matched = 0;
                m_state = State::Bang;
            }
            else if (c == '>')
                m_state = State::Text;
            else {
                // A start tag or a processing instruction: the byte that
                // makes it one is held back when it would nest too deep,
                // so that the parser never starts the element.
                if (m_depth >= m_maxDepth) {
                    stop = Stop::TooDeep;
                    return at;
                }
                ++m_depth;
                StartName();
                if (c != '?')
                    AddToName(c);
                m_state = State::Name;
            }
            break;
        case State::Name:
        case State::Inside:
        case State::Equals:
        case State::Slash:
            if (c == '>') {
                if (m_state == State::Slash)
                    Close();
                m_state = State::Text;
                tagEnds = true;
            }
            else if (c == '<')
                m_state = State::Open; // the parser refuses this; counted all the same
            else if (m_state == State::Equals && (c == '\'' || c == '"')) {
                m_quote = c;
                m_state = State::Value;
            }
            else if (IsSpace(c)) {
                if (m_state == State::Name)
                    m_state = State::Inside;
            }
            else if (c == '/')
                m_state = State::Slash;
            else if (m_state == State::Name)
                AddToName(c); // '=' and quotes too: the parser takes them into the name
            else if (c == '=')
                m_state = State::Equals;
            else
                m_state = State::Inside;
            break;
        case State::Value:
            // The parser ends a value at its own quote, and one in single
            // quotes at a double quote too.
            if (c == m_quote || c == '"')
                m_state = State::Inside;
            break;
        case State::EndName:
        case State::EndInside:
            if (c == '>') {
                // An end the parser ignores closes nothing here either.
                if (EndTagCloses())
                    Close();
                m_state = State::Text;
                tagEnds = true;
            }
            else if (c == '<')
                m_state = State::Open;
            else if (IsSpace(c)) {
                if (m_nameLength > 0)
                    m_state = State::EndInside;
            }
            else if (m_state == State::EndName)
                AddToName(c);
            break;
        case State::Bang:
            if (c == kCData[m_matched]) {
                if (++m_matched == sizeof kCData - 1) {
                    m_matched = 0;
                    m_state = State::CData;
                }
            }
            else
                m_state = c == '<' ? State::Open : State::Text; // the parser refuses anything else
            break;
        case State::CData:
            if (c == ']') {
                if (m_matched < 2)
                    ++m_matched;
            }
            else if (c == '>' && m_matched == 2) {
                m_matched = 0;
                m_state = State::Text;
            }
            else
                m_matched = 0;
            break;
        }
        if (tagEnds && NameEndsInStream()) {
            stop = Stop::StreamTag;
            return at + 1;
        }
    }
    return size;
}

} // namespace vendrel
