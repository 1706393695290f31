// ConfigDocument.cpp - Xerces-C parsing and serialising of the config file.

#include "launcher/ConfigDocument.h"

#include <cstring>
#include <memory>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "foundation/XmlGuard.h"
#include "launcher/LauncherError.h"
#include "launcher/ReplaceFile.h"

using namespace xercesc;

namespace {

// Carries the config file from disk into a DOM tree and back, converting between UTF-8 strings and
// Xerces' own characters at each crossing. Load parses the file, collects parse errors in a
// ParseErrors and takes the tree over from the parser only once it is known to be good. Callers
// then find an element with FirstElement and change it in place through ReadAttribute and
// WriteAttribute. Save serialises the tree into memory first and touches the file last. Xerces
// exceptions from these steps leave as LauncherError.
std::string ToUtf8(const XMLCh* text) {
    if (!text) return std::string();
    TranscodeToStr utf8(text, "UTF-8");
    // The transcoder owns its buffer and frees it on return, so the bytes are copied into the
    // string.
    return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

// Holds a UTF-8 text as Xerces' own characters for as long as it lives.
class XmlText {
public:
    explicit XmlText(const std::string& text)
        : text_(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8") {}
    // The pointer dies with this object. A temporary XmlText inside a call's argument lasts until
    // that call has returned, which is enough for the DOM lookups below.
    const XMLCh* get() const { return text_.str(); }

private:
    TranscodeFromStr text_;
};

// Keeps the first fatal error (or error) of a parse with where it happened.
class ParseErrors : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { Keep(e); }
    // Nothing is thrown from here, so a malformed file lets the parse return normally. Load has to
    // ask Any() afterwards.
    void fatalError(const SAXParseException& e) override { Keep(e); }
    void resetErrors() override { message_.clear(); }

    bool Any() const { return !message_.empty(); }
    const std::string& Message() const { return message_; }

private:
    void Keep(const SAXParseException& e) {
        if (Any()) return;
        // Line 0: the file itself could not be read or went past a limit.
        if (e.getLineNumber() == 0) {
            message_ = ToUtf8(e.getMessage());
            return;
        }
        message_ = "line " + std::to_string(e.getLineNumber()) + ", column " +
                   std::to_string(e.getColumnNumber()) + ": " + ToUtf8(e.getMessage());
    }
    std::string message_;
};

}  // namespace

ConfigDocument::ConfigDocument() {
    try {
        // Xerces counts these calls, so each successful Initialize needs its own Terminate. If
        // this one throws, the destructor does not run and no Terminate follows.
        XMLPlatformUtils::Initialize();
    } catch (const XMLException& e) {
        throw LauncherError("Couldn't start the XML parser: " + ToUtf8(e.getMessage()));
    }
}

ConfigDocument::~ConfigDocument() {
    // The tree lives in memory managed by Xerces, so it must be released before Terminate.
    if (document_) document_->release();
    XMLPlatformUtils::Terminate();
}

void ConfigDocument::Load(const std::string& path, const std::string& displayName) {
    // The old tree goes before the new file is read. Element pointers obtained from it become
    // invalid here, and a failed load leaves nothing loaded.
    if (document_) {
        document_->release();
        document_ = nullptr;
    }
    const std::string failure = "Couldn't load " + displayName + ": ";

    // Declared before the parser, which holds a pointer to it, so that it is destroyed after the
    // parser.
    ParseErrors errors;
    GuardedXmlParser parser;
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setErrorHandler(&errors);
    try {
        parser.ParseFile(path);
    } catch (const XMLException& e) {
        throw LauncherError(failure + ToUtf8(e.getMessage()));
    } catch (const DOMException& e) {
        throw LauncherError(failure + ToUtf8(e.getMessage()));
    }
    if (errors.Any()) throw LauncherError(failure + errors.Message());
    if (!parser.getDocument() || !parser.getDocument()->getDocumentElement()) {
        throw LauncherError(failure + "the file holds no XML document");
    }
    // Ownership moves to this object; otherwise the parser would destroy the tree at the end of
    // this function.
    document_ = parser.adoptDocument();
}

DOMElement* ConfigDocument::FirstElement(const char* tag) const {
    if (!document_) return nullptr;
    DOMNodeList* elements = document_->getElementsByTagName(XmlText(tag).get());
    if (!elements || elements->getLength() == 0) return nullptr;
    // The element belongs to the document and is valid only until the next Load or the destructor.
    return static_cast<DOMElement*>(elements->item(0));
}

void ConfigDocument::Save(const std::string& path, const std::string& displayName) const {
    const std::string failure = "Couldn't save " + displayName + ": ";
    if (!document_) throw LauncherError(failure + "nothing is loaded");

    static const XMLCh kLs[] = {'L', 'S', 0};
    auto* implementation =
        static_cast<DOMImplementationLS*>(DOMImplementationRegistry::getDOMImplementation(kLs));
    if (!implementation) throw LauncherError(failure + "no XML writer");

    // Written node by node under a declaration of our own, each top-level
    // node on its own line; inside the root element every character stays as
    // loaded (pretty printing would change the text of mixed content).
    static const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    static const XMLCh kUtf8[] = {'U', 'T', 'F', '-', '8', 0};
    MemBufFormatTarget target;
    // The size less one leaves out the string's terminating zero, which must not end up in the
    // file.
    target.writeChars(reinterpret_cast<const XMLByte*>(kDeclaration), sizeof kDeclaration - 1, nullptr);
    bool written = true;
    {
        std::unique_ptr<DOMLSSerializer, void (*)(DOMLSSerializer*)> serializer(
            implementation->createLSSerializer(), [](DOMLSSerializer* s) { s->release(); });
        std::unique_ptr<DOMLSOutput, void (*)(DOMLSOutput*)> output(
            implementation->createLSOutput(), [](DOMLSOutput* o) { o->release(); });
        // The declaration is already in the buffer, so the serializer's own is turned off.
        serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
        // Must agree with the encoding named in the declaration above.
        output->setEncoding(kUtf8);
        output->setByteStream(&target);
        try {
            for (DOMNode* node = document_->getFirstChild(); node && written;
                 node = node->getNextSibling()) {
                written = serializer->write(node, output.get());
                target.writeChars(reinterpret_cast<const XMLByte*>("\n"), 1, nullptr);
            }
        } catch (const XMLException& e) {
            throw LauncherError(failure + ToUtf8(e.getMessage()));
        } catch (const DOMException& e) {
            throw LauncherError(failure + ToUtf8(e.getMessage()));
        }
    }
    // A failed write stops the loop, and the partial buffer is dropped here before the file is
    // touched.
    if (!written) throw LauncherError(failure + "the document could not be written");

    // A result other than 0 is an errno value, which strerror turns into text.
    if (int error = ReplaceFile(path, target.getRawBuffer(), target.getLen())) {
        throw LauncherError(failure + std::strerror(error));
    }
}

std::optional<std::string> ReadAttribute(const DOMElement& element, const char* name) {
    // The attribute node is fetched rather than its value, because getAttribute returns an empty
    // string both for a missing attribute and for an empty one.
    const DOMAttr* attribute = element.getAttributeNode(XmlText(name).get());
    if (!attribute) return std::nullopt;
    return ToUtf8(attribute->getValue());
}

bool WriteAttribute(DOMElement& element, const char* name, const std::string& value) {
    DOMAttr* attribute = element.getAttributeNode(XmlText(name).get());
    if (!attribute) return false;
    attribute->setValue(XmlText(value).get());
    return true;
}
