// XmlGuard.cpp - the bounded file read, the parser settings that keep
// everything outside the file out, and the bounds on the document's shape.

#include "foundation/XmlGuard.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/framework/XMLNotationDecl.hpp>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLExceptMsgs.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/util/XMLUniDefs.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include "platform/win32/regular_file.h"

using namespace xercesc;

namespace {

// A parse is bounded while this lives. It knows whether an exception leaves
// the parse, whatever the exception is.
class Armed {
public:
    Armed(XmlParseLeftovers& leftovers, const ReaderMgr& readers, size_t inputBytes)
        : leftovers(leftovers), exceptions(std::uncaught_exceptions()) {
        XmlParseBudget::Instance().Arm(readers, inputBytes);
    }
    ~Armed() { XmlParseBudget::Instance().Disarm(leftovers, std::uncaught_exceptions() > exceptions); }

private:
    XmlParseLeftovers& leftovers;
    int exceptions;
};

const char kTooManyMessages[] = "the parser reports too many problems to show";

// The nodes of a content model, counted without recursion up to one past
// the bound: the model of a hostile file nests as deep as the file is long.
size_t contentParts(const ContentSpecNode* model) {
    // An explicit stack takes the place of recursion. Each step takes one node and adds at most
    // two, and the loop ends at 65 parts, so the stack stays short as well. A null model counts 0.
    std::vector<const ContentSpecNode*> open;
    if (model) open.push_back(model);
    size_t parts = 0;
    while (!open.empty() && parts <= kMaxXmlDeclarationParts) {
        const ContentSpecNode* node = open.back();
        open.pop_back();
        ++parts;
        if (node->getFirst()) open.push_back(node->getFirst());
        if (node->getSecond()) open.push_back(node->getSecond());
    }
    return parts;
}

// The values of an enumerated attribute, separated by spaces, counted up
// to one past the bound.
size_t enumerationParts(const XMLCh* values) {
    // A part is counted where a value begins, so runs of spaces add nothing: "yes  no" gives 2. An
    // attribute without an enumeration passes null and gives 0.
    size_t parts = 0;
    bool inValue = false;
    for (const XMLCh* c = values; c && *c && parts <= kMaxXmlDeclarationParts; ++c) {
        bool space = *c == chSpace;
        if (!space && !inValue) ++parts;
        inValue = !space;
    }
    return parts;
}

const char* readFailure(int error) {
    switch (error) {
    case EFBIG: return "the file is too large";
    case EISDIR: return "the path names a folder, not a file";
    case EINVAL: return "the path names no regular file";
    // strerror may reuse its buffer on a later call, so the text is good only for immediate use,
    // as ParseFile makes of it.
    default: return std::strerror(error);
    }
}

}  // namespace

// Handing the budget to the base class makes the parser allocate through it; that is how a limit
// passed deep inside Xerces-C can end the parse.
GuardedXmlParser::GuardedXmlParser() : XercesDOMParser(nullptr, &XmlParseBudget::Instance()) {
    security.setEntityExpansionLimit(kMaxXmlEntityExpansions);
    setSecurityManager(&security);
    // An external DTD or entity resolves to nothing: none is ever opened.
    setLoadExternalDTD(false);
    setDisableDefaultEntityResolution(true);
}

void GuardedXmlParser::ParseFile(const std::string& path) {
    refused = false;
    depth = 0;
    names.clear();
    defaultCopies = 0;
    messages = 0;
    ids = 0;
    std::vector<unsigned char> bytes;
    // A folder never reaches Xerces-C, whose reader loses memory on one.
    if (int failure = platform::ReadRegularFile(path, kMaxXmlFileBytes, bytes)) {
        refuse(path, readFailure(failure), false);
        return;
    }
    // The source's stream is made in the parse, so through its budget too.
    MemBufInputSource source(bytes.data(), bytes.size(), path.c_str(), false, &XmlParseBudget::Instance());
    bool stopped = false;
    try {
        Armed armed(*this, *getScanner()->getReaderMgr(), bytes.size());
        parse(source);
    } catch (const OutOfMemoryException&) {
        stopped = true;
    } catch (...) {
        refused = true;
        throw;
    }
    const char* reason = XmlParseBudget::Instance().Refusal();
    if (reason || stopped) {
        refuse(path, reason ? reason : XmlParseBudget::kTooMuchMemory, reason == kTooManyMessages);
    }
    names.clear();
}

void GuardedXmlParser::refuse(const std::string& path, const char* message, bool asError) {
    refused = true;
    ErrorHandler* handler = getErrorHandler();
    if (!handler) return;
    TranscodeFromStr text(reinterpret_cast<const XMLByte*>(message), std::strlen(message), "UTF-8");
    TranscodeFromStr systemId(reinterpret_cast<const XMLByte*>(path.data()), path.size(), "UTF-8");
    SAXParseException exception(text.str(), XMLUni::fgZeroLenString, systemId.str(), 0, 0);
    if (asError)
        handler->error(exception);
    else
        handler->fatalError(exception);
}

// All kinds of names share one set, so an element and an attribute both called "id" count once.
// The size is tested before inserting: the 2000th distinct name is accepted, the 2001st throws.
// Since Refuse does not return, the callbacks call this before the base class, and the document
// never receives the name.
void GuardedXmlParser::countName(const XMLCh* name) {
    std::basic_string<XMLCh> key(name);
    if (names.count(key)) return;
    if (names.size() == kMaxXmlNames) XmlParseBudget::Instance().Refuse("the document uses too many names");
    names.insert(std::move(key));
}

void GuardedXmlParser::error(unsigned int code, const XMLCh* domain, ErrTypes type,
                             const XMLCh* text, const XMLCh* systemId, const XMLCh* publicId,
                             XMLFileLoc line, XMLFileLoc column) {
    // Past the expansion limit, or an external DTD or entity named: none
    // is ever opened.
    if (XMLString::equals(domain, XMLUni::fgXMLErrDomain))
        refused |= code == XMLErrs::EntityExpansionLimitExceeded || code == XMLErrs::NoExtRefsInAttValue;
    if (XMLString::equals(domain, XMLUni::fgExceptDomain))
        refused |= code == XMLExcepts::Gen_CouldNotOpenDTD || code == XMLExcepts::Gen_CouldNotOpenExtEntity;
    if (++messages > kMaxXmlMessages) XmlParseBudget::Instance().Refuse(kTooManyMessages);
    XercesDOMParser::error(code, domain, type, text, systemId, publicId, line, column);
}

void GuardedXmlParser::startElement(const XMLElementDecl& elemDecl, unsigned int urlId,
                                    const XMLCh* elemPrefix, const RefVectorOf<XMLAttr>& attrList,
                                    XMLSize_t attrCount, bool isEmpty, bool isRoot) {
    // An empty element opens no level below it; it still stands one deeper.
    if (depth + 1 > kMaxXmlDepth) XmlParseBudget::Instance().Refuse("the document nests too deeply");
    if (!isEmpty) ++depth;
    countName(elemDecl.getFullName());
    for (XMLSize_t i = 0; i < attrCount; ++i) {
        const XMLAttr* attribute = attrList.elementAt(i);
        countName(attribute->getQName());
        if (attribute->getType() == XMLAttDef::ID && ++ids > kMaxXmlIds)
            XmlParseBudget::Instance().Refuse("the document uses too many IDs");
    }
    XercesDOMParser::startElement(elemDecl, urlId, elemPrefix, attrList, attrCount, isEmpty, isRoot);
}

void GuardedXmlParser::endElement(const XMLElementDecl& elemDecl, unsigned int urlId, bool isRoot,
                                  const XMLCh* elemPrefix) {
    if (depth > 0) --depth;
    XercesDOMParser::endElement(elemDecl, urlId, isRoot, elemPrefix);
}

void GuardedXmlParser::elementDecl(const DTDElementDecl& decl, bool isIgnored) {
    countName(decl.getFullName());
    if (contentParts(decl.getContentSpec()) > kMaxXmlDeclarationParts)
        XmlParseBudget::Instance().Refuse("a content model of the document is too large");
    buildContentModel(decl);
    XercesDOMParser::elementDecl(decl, isIgnored);
}

// Validation builds an element's content model when it first checks one of
// its elements, deep in Xerces, where a stop would crash it: it is built
// here instead, with stops held.
void GuardedXmlParser::buildContentModel(const DTDElementDecl& decl) {
    if (getValidationScheme() == Val_Never) return;
    DTDElementDecl::ModelTypes type = decl.getModelType();
    if (type != DTDElementDecl::Mixed_Simple && type != DTDElementDecl::Children) return;
    XmlParseBudget& budget = XmlParseBudget::Instance();
    budget.HoldStops();
    try {
        const_cast<DTDElementDecl&>(decl).getContentModel();
    } catch (...) {
        budget.ResumeStops();
        throw;
    }
    budget.ResumeStops();
}

// The document keeps each element's attribute defaults as attributes of an
// element of its own.
void GuardedXmlParser::startAttList(const DTDElementDecl& elemDecl) {
    // An attribute list may name an element that has no declaration of its own, so the name is
    // counted here too.
    countName(elemDecl.getFullName());
    XercesDOMParser::startAttList(elemDecl);
}

// The length of the value list is checked as the attribute is declared, ahead of any element that
// could use it.
void GuardedXmlParser::attDef(const DTDElementDecl& elemDecl, const DTDAttDef& attDef, bool ignoring) {
    countName(attDef.getFullName());
    if (enumerationParts(attDef.getEnumeration()) > kMaxXmlDeclarationParts)
        XmlParseBudget::Instance().Refuse("an attribute of the document lists too many values");
    XercesDOMParser::attDef(elemDecl, attDef, ignoring);
}

void GuardedXmlParser::endAttList(const DTDElementDecl& elemDecl) {
    if (elemDecl.hasAttDefs()) {
        // The count covers all attributes the element has so far, not just those of this list, so
        // the sum grows quadratically. An element given one new attribute by each list adds 1 + 2
        // + 3 and so on: 62 lists make 1953, and the 63rd makes 2016, past the 2000 allowed.
        defaultCopies += elemDecl.getAttDefList().getAttDefCount();
        if (defaultCopies > kMaxXmlNames)
            XmlParseBudget::Instance().Refuse("the document declares too many attribute defaults");
    }
    XercesDOMParser::endAttList(elemDecl);
}

// Parameter and general entities are counted alike, and a repeated declaration of a name adds
// nothing.
void GuardedXmlParser::entityDecl(const DTDEntityDecl& entityDecl, bool isPEDecl, bool isIgnored) {
    countName(entityDecl.getName());
    XercesDOMParser::entityDecl(entityDecl, isPEDecl, isIgnored);
}

void GuardedXmlParser::notationDecl(const XMLNotationDecl& notDecl, bool isIgnored) {
    countName(notDecl.getName());
    XercesDOMParser::notationDecl(notDecl, isIgnored);
}
