#include "TamblorChatStreamReader.h"

#include <gloox/gloox.h>
#include <gloox/taghandler.h>

#include <expat.h>

#include <algorithm>
#include <cstring>

namespace vendrel {

namespace {

// Splits expat's names: namespace, separator, local name and, when the
// name has one, separator and prefix. No XML character is a 0x01, so none
// of the three holds it.
constexpr char kSeparator = '\x01';

struct Name {
    std::string uri;
    std::string local;
    std::string prefix;
};

Name Split(const char* text)
{
    Name name;
    const char* first = std::strchr(text, kSeparator);
    if (!first) {
        name.local = text;
        return name;
    }
    name.uri.assign(text, first);
    const char* second = std::strchr(first + 1, kSeparator);
    if (!second) {
        name.local = first + 1;
        return name;
    }
    name.local.assign(first + 1, second);
    name.prefix = second + 1;
    return name;
}

// Bytes handed to expat at once, so that an element past its byte bound is
// stopped close to it however much arrives together.
constexpr size_t kPiece = 4096;

// Most namespaces the stream's root may declare. Each element of the root
// is given the root's declarations, so their number is a cost of every
// stanza; a server declares two (the stream's prefix and the default).
constexpr size_t kMaxRootDeclarations = 16;

} // namespace

struct TamblorChatStreamReader::Parser {
    XML_Parser parser = nullptr;
    // Set once a callback stopped the parser: expat may still make a few.
    bool halted = false;
    ~Parser()
    {
        if (parser)
            XML_ParserFree(parser);
    }
};

struct ReaderCallbacks {
    static TamblorChatStreamReader& Reader(void* data) { return *static_cast<TamblorChatStreamReader*>(data); }
    static void Start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        Reader(data).OnStart(name, attributes);
    }
    static void End(void* data, const XML_Char*) { Reader(data).OnEnd(); }
    static void Text(void* data, const XML_Char* text, int length) { Reader(data).OnText(text, length); }
    static void Declaration(void* data, const XML_Char* prefix, const XML_Char* uri)
    {
        Reader(data).OnDeclaration(prefix, uri);
    }
    static void Comment(void* data, const XML_Char*) { Reader(data).Refuse("a comment"); }
    static void Instruction(void* data, const XML_Char*, const XML_Char*)
    {
        Reader(data).Refuse("a processing instruction");
    }
    static void Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        Reader(data).Refuse("a document type");
    }
    static void Entity(void* data, const XML_Char*, int)
    {
        Reader(data).Refuse("an entity reference");
    }
};

TamblorChatStreamReader::TamblorChatStreamReader(gloox::TagHandler& handler, size_t maxDepth,
                                                 size_t maxElementBytes)
    : m_handler(handler), m_maxDepth(maxDepth), m_maxElementBytes(maxElementBytes)
{
    Reset();
}

TamblorChatStreamReader::~TamblorChatStreamReader()
{
    DeleteOpen();
}

void TamblorChatStreamReader::Reset()
{
    DeleteOpen();
    m_parser = std::make_unique<Parser>();
    // UTF-8 whatever the stream declares; names with their namespaces.
    XML_Parser parser = XML_ParserCreateNS("UTF-8", kSeparator);
    m_parser->parser = parser;
    if (!parser) {
        m_status = Status::Refused;
        m_fault = "no memory for the parser";
        return;
    }
    XML_SetUserData(parser, this);
    XML_SetReturnNSTriplet(parser, XML_TRUE);
    XML_SetElementHandler(parser, ReaderCallbacks::Start, ReaderCallbacks::End);
    XML_SetCharacterDataHandler(parser, ReaderCallbacks::Text);
    XML_SetStartNamespaceDeclHandler(parser, ReaderCallbacks::Declaration);
    XML_SetCommentHandler(parser, ReaderCallbacks::Comment);
    XML_SetProcessingInstructionHandler(parser, ReaderCallbacks::Instruction);
    XML_SetStartDoctypeDeclHandler(parser, ReaderCallbacks::Doctype);
    XML_SetSkippedEntityHandler(parser, ReaderCallbacks::Entity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    m_status = Status::Reading;
    m_fault.clear();
    m_depth = 0;
    m_fed = m_settled = 0;
    m_restart = m_stop = false;
    m_declarations.clear();
    m_rootDeclarations.clear();
}

void TamblorChatStreamReader::DeleteOpen()
{
    // Deleting the tree deletes every element below it.
    if (!m_open.empty())
        delete m_open.front();
    m_open.clear();
    m_text.clear();
}

void TamblorChatStreamReader::Refuse(const std::string& why)
{
    if (m_parser->halted)
        return;
    m_parser->halted = true;
    m_status = Status::Refused;
    m_fault = why;
    XML_StopParser(m_parser->parser, XML_FALSE);
}

void TamblorChatStreamReader::Settle()
{
    m_settled = static_cast<unsigned long long>(XML_GetCurrentByteIndex(m_parser->parser))
                + static_cast<unsigned long long>(XML_GetCurrentByteCount(m_parser->parser));
}

void TamblorChatStreamReader::FlushText()
{
    if (!m_text.empty() && !m_open.empty())
        m_open.back()->addCData(m_text);
    m_text.clear();
}

gloox::Tag* TamblorChatStreamReader::Build(const char* name, const char** attributes)
{
    const Name element = Split(name);
    gloox::Tag* tag = m_open.empty() ? new gloox::Tag(element.local) : new gloox::Tag(m_open.back(), element.local);
    if (!element.prefix.empty())
        tag->setPrefix(element.prefix);
    // The library's addAttribute (setXmlns uses it too) first looks through
    // the element's attributes for one of the same name, so an element of
    // many would cost their square. Expat has refused an attribute written
    // twice already: the attributes are gathered here and set at once. A
    // declaration still goes through setXmlns, which records the namespace
    // for the tree's lookups, while the element holds no attribute to look
    // through; the attribute it adds is taken over into the gathered ones.
    gloox::Tag::AttributeList gathered;
    const auto declare = [&](const std::string& uri, const std::string& prefix) {
        tag->setXmlns(uri, prefix);
        for (const gloox::Tag::Attribute* added : tag->attributes())
            gathered.push_back(new gloox::Tag::Attribute(*added));
        tag->setAttributes(gloox::Tag::AttributeList());
    };
    // An element of the root stands alone: what the root declared and the
    // element does not declare anew is declared on it.
    if (m_open.empty() && m_depth == 1) {
        for (const auto& declared : m_rootDeclarations) {
            const auto again = std::find_if(m_declarations.begin(), m_declarations.end(),
                                            [&](const auto& own) { return own.first == declared.first; });
            if (again == m_declarations.end())
                declare(declared.second, declared.first);
        }
    }
    for (const auto& declared : m_declarations)
        declare(declared.second, declared.first);
    m_declarations.clear();
    for (const char** attribute = attributes; attribute[0]; attribute += 2) {
        const Name split = Split(attribute[0]);
        // With the namespace its prefix stands for; the library takes the
        // prefix "xml" for none.
        auto* made = new gloox::Tag::Attribute(split.local, attribute[1], split.prefix == "xml" ? "" : split.uri);
        if (!split.prefix.empty())
            made->setPrefix(split.prefix);
        // One the library finds no valid XML it keeps empty, as addAttribute would drop it.
        if (!*made) {
            delete made;
            continue;
        }
        gathered.push_back(made);
    }
    if (!gathered.empty())
        tag->setAttributes(gathered);
    return tag;
}

void TamblorChatStreamReader::OnDeclaration(const char* prefix, const char* uri)
{
    if (m_parser->halted)
        return;
    // A tree of the library cannot take a default namespace undeclared
    // (its elements take their parent's); a prefix undeclared is no XML.
    if (!uri || !*uri) {
        Refuse("a namespace undeclared");
        return;
    }
    m_declarations.emplace_back(prefix ? prefix : "", uri);
}

void TamblorChatStreamReader::OnStart(const char* name, const char** attributes)
{
    if (m_parser->halted)
        return;
    if (m_depth >= m_maxDepth) {
        Refuse("an element nested deeper than " + std::to_string(m_maxDepth) + " levels");
        return;
    }
    if (m_depth == 0) {
        const Name root = Split(name);
        if (root.local != "stream" || root.uri != gloox::XMLNS_STREAM) {
            Refuse("a root that is no stream");
            return;
        }
        if (m_declarations.size() > kMaxRootDeclarations) {
            Refuse("a stream's root of more than " + std::to_string(kMaxRootDeclarations) + " namespaces");
            return;
        }
        m_rootDeclarations = m_declarations;
        gloox::Tag* opening = Build(name, attributes);
        ++m_depth;
        Settle();
        m_handler.handleTag(opening);
        delete opening;
    }
    else {
        FlushText();
        m_open.push_back(Build(name, attributes));
        ++m_depth;
        return;
    }
    HaltIfAsked();
}

void TamblorChatStreamReader::HaltIfAsked()
{
    if (m_stop) {
        m_parser->halted = true;
        m_status = Status::Ended;
        XML_StopParser(m_parser->parser, XML_FALSE);
    }
    else if (m_restart) {
        m_parser->halted = true;
        XML_StopParser(m_parser->parser, XML_TRUE);
    }
}

void TamblorChatStreamReader::OnEnd()
{
    if (m_parser->halted)
        return;
    --m_depth;
    if (m_depth == 0) {
        // The stream's end: nothing may follow it.
        Settle();
        m_parser->halted = true;
        m_status = Status::Ended;
        XML_StopParser(m_parser->parser, XML_FALSE);
        m_handler.handleTag(nullptr);
        return;
    }
    FlushText();
    gloox::Tag* element = m_open.back();
    m_open.pop_back();
    if (!m_open.empty())
        return;
    Settle();
    m_handler.handleTag(element);
    delete element;
    HaltIfAsked();
}

void TamblorChatStreamReader::OnText(const char* text, int length)
{
    if (m_parser->halted)
        return;
    if (m_depth >= 2)
        m_text.append(text, size_t(length));
    else
        Settle(); // between the root's elements: kept nowhere
}

size_t TamblorChatStreamReader::Read(const char* data, size_t size)
{
    if (m_status == Status::Restarted)
        m_status = Status::Reading;
    if (m_status != Status::Reading)
        return 0;
    for (size_t at = 0; at < size;) {
        const size_t length = std::min(kPiece, size - at);
        const XML_Status parsed = XML_Parse(m_parser->parser, data + at, int(length), XML_FALSE);
        if (parsed == XML_STATUS_SUSPENDED) {
            // The stream restarts after the element that ended at `m_settled`.
            at += size_t(m_settled - m_fed);
            Reset();
            m_status = Status::Restarted;
            return at;
        }
        if (parsed == XML_STATUS_ERROR) {
            if (!m_parser->halted) {
                m_parser->halted = true;
                m_status = Status::Refused;
                m_fault = XML_ErrorString(XML_GetErrorCode(m_parser->parser));
            }
            DeleteOpen();
            return m_status == Status::Ended ? at + size_t(m_settled - m_fed) : at + length;
        }
        m_fed += length;
        at += length;
        if (m_fed - m_settled > m_maxElementBytes) {
            m_parser->halted = true;
            m_status = Status::Refused;
            m_fault = "an element grew past " + std::to_string(m_maxElementBytes) + " bytes";
            DeleteOpen();
            return at;
        }
    }
    return size;
}

} // namespace vendrel
