// XmlGuard.h - the limits every XML data file is read under, by the game and
// by the launcher alike:
// - the file's size is bounded before parsing, and nothing outside the file
//   is ever read (no external DTD, no external entity, no network);
// - the document's own entities are bounded in the number of expansions,
//   wherever they happen, and in the text those expansions hold together;
// - what the parse holds at once is bounded as its blocks cost the program;
// - the document is bounded in how deep it nests and how many names and IDs
//   it uses, its declarations in their parts, and the parser in the
//   messages it may show;
// - last, for shapes no one has found yet, a parse is stopped once it has
//   taken kMaxXmlParseSeconds of processor time, at the first look at the
//   clock after that (one with every 256th allocation of the parse).
// Every file known to be made to get around the others is refused in under
// a second: the slowest, which fill the memory budget through attribute
// defaults or entities of markup, in 0.8 s on the machine they were
// measured on. A parse stopped by any of them loses nothing, wherever
// Xerces is: what Xerces made and lost is freed with the parser, and the one
// place where a stop was found to crash Xerces, the build of a content
// model's automaton, is done by the guard where no allocation stops it.
//
// Depends on Xerces-C and the layer's file read alone, so that both programs
// can use it.

#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "foundation/XmlParseBudget.h"

// No data file comes near these (they are a few hundred bytes, nest three
// deep and use a dozen names). What one parse may hold at once, the document
// included and each block counted with the allocator's header and rounding,
// is enough for any file within the other limits that takes nothing from
// its DTD: entities and attribute defaults multiply what a file holds, and
// this budget is what bounds them.
constexpr size_t kMaxXmlFileBytes = 1u << 20;
constexpr size_t kMaxXmlEntityExpansions = 10000;
constexpr size_t kMaxXmlParseBytes = 96u << 20;
// The characters all expansions of one parse may hold together, as the most
// trusted parsers bound them: a fixed allowance and a multiple of the file.
// Where an attribute's type collapses its spaces, the text is read and
// nothing of it is kept, so the memory bound never sees it.
constexpr size_t kXmlExpandedTextAllowance = 1000000;
constexpr size_t kXmlExpandedTextFactor = 5;
// Code that walks a document recursively (the launcher's writer) takes
// stack for each level.
constexpr size_t kMaxXmlDepth = 256;
// The document keeps its names in a table of fixed size, whose look-ups
// slow down with each name: the names of elements, attributes, entities
// and notations, each counted once. The document also copies an element's
// attribute defaults again at the end of each list that declares some of
// them; those copies are bounded as the names are.
constexpr size_t kMaxXmlNames = 2000;
// Validation searches a content model or an attribute's list of values part
// by part for each element or attribute it checks, and builds a content
// model's automaton recursively, in time that can grow exponentially with
// its parts.
constexpr size_t kMaxXmlDeclarationParts = 64;
// Every message of the parser is shown to the player, each in a box of its
// own to close; past these the parse is refused with one message more.
constexpr size_t kMaxXmlMessages = 10;
// The document finds an element by its ID through a table that probes past
// every earlier element with the same value.
constexpr size_t kMaxXmlIds = 2000;
// Nothing the game or the launcher ships takes a thousandth of this; under
// the sanitizers code runs about three times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMaxXmlParseSeconds = 6.0;
#else
constexpr double kMaxXmlParseSeconds = 2.0;
#endif

// A DOM parser set up with the limits. Every refusal reaches the parser's
// error handler (which the caller sets) as a fatal error, and Refused() then
// tells it apart from the fatal errors after which the parser keeps what it
// has read; a refusal for too many messages reaches it as an error, which
// it is.
class GuardedXmlParser : private XmlParseLeftovers, public xercesc::XercesDOMParser {
public:
    GuardedXmlParser();

    // Reads the file (file-system spelling) and parses it; path is the
    // document's system id in the parser's messages. A file that cannot be
    // read is reported as a fatal error at line 0.
    void ParseFile(const std::string& path);
    bool Refused() const { return refused; }
    // The document of the last parse; none after a refusal (what it holds
    // goes with the parser), nor after an exception out of the parse.
    xercesc::DOMDocument* getDocument() { return refused ? nullptr : XercesDOMParser::getDocument(); }
    xercesc::DOMDocument* adoptDocument() { return refused ? nullptr : XercesDOMParser::adoptDocument(); }

    void error(unsigned int code, const XMLCh* domain, ErrTypes type, const XMLCh* text,
               const XMLCh* systemId, const XMLCh* publicId, XMLFileLoc line,
               XMLFileLoc column) override;

    void startElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId,
                      const XMLCh* elemPrefix, const xercesc::RefVectorOf<xercesc::XMLAttr>& attrList,
                      XMLSize_t attrCount, bool isEmpty, bool isRoot) override;
    void endElement(const xercesc::XMLElementDecl& elemDecl, unsigned int urlId, bool isRoot,
                    const XMLCh* elemPrefix) override;
    void elementDecl(const xercesc::DTDElementDecl& decl, bool isIgnored) override;
    void startAttList(const xercesc::DTDElementDecl& elemDecl) override;
    void attDef(const xercesc::DTDElementDecl& elemDecl, const xercesc::DTDAttDef& attDef,
                bool ignoring) override;
    void endAttList(const xercesc::DTDElementDecl& elemDecl) override;
    void entityDecl(const xercesc::DTDEntityDecl& entityDecl, bool isPEDecl, bool isIgnored) override;
    void notationDecl(const xercesc::XMLNotationDecl& notDecl, bool isIgnored) override;

private:
    void refuse(const std::string& path, const char* message, bool asError);
    void countName(const XMLCh* name);
    void buildContentModel(const xercesc::DTDElementDecl& decl);

    xercesc::SecurityManager security;
    bool refused = false;
    size_t depth = 0;
    std::unordered_set<std::basic_string<XMLCh>> names;
    size_t defaultCopies = 0;
    size_t messages = 0;
    size_t ids = 0;
};
