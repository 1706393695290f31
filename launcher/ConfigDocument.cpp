// ConfigDocument.cpp - Xerces-C parsing and serialising of the config file.

#include "launcher/ConfigDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationLS.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMLSOutput.hpp>
#include <xercesc/dom/DOMLSSerializer.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include "launcher/LauncherError.h"
#include "launcher/ReplaceFile.h"

using namespace xercesc;

namespace {

// The config file is a few hundred bytes; anything past this is not one.
constexpr off_t kMaxFileSize = 1 << 20;
// Bounds what a document's own entities may expand to.
constexpr XMLSize_t kEntityExpansionLimit = 10000;

std::string ToUtf8(const XMLCh* text) {
    if (!text) return std::string();
    TranscodeToStr utf8(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

// Holds a UTF-8 text as Xerces' own characters for as long as it lives.
class XmlText {
public:
    explicit XmlText(const std::string& text)
        : text_(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8") {}
    const XMLCh* get() const { return text_.str(); }

private:
    TranscodeFromStr text_;
};

// Keeps the first fatal error (or error) of a parse with where it happened.
class ParseErrors : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { Keep(e); }
    void fatalError(const SAXParseException& e) override { Keep(e); }
    void resetErrors() override { message_.clear(); }

    bool Any() const { return !message_.empty(); }
    const std::string& Message() const { return message_; }

private:
    void Keep(const SAXParseException& e) {
        if (Any()) return;
        message_ = "line " + std::to_string(e.getLineNumber()) + ", column " +
                   std::to_string(e.getColumnNumber()) + ": " + ToUtf8(e.getMessage());
    }
    std::string message_;
};

// Reads the whole file; the errno of the failure, or 0.
int ReadFile(const std::string& path, std::vector<char>& bytes, bool& tooLarge) {
    tooLarge = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info;
    int error = 0;
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    } else if (info.st_size > kMaxFileSize) {
        tooLarge = true;
    } else {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                error = errno;
                break;
            }
            if (got == 0) {   // shrank while we read: keep what is there
                bytes.resize(done);
                break;
            }
            done += static_cast<size_t>(got);
        }
    }
    close(fd);
    return error;
}

}  // namespace

ConfigDocument::ConfigDocument() {
    try {
        XMLPlatformUtils::Initialize();
    } catch (const XMLException& e) {
        throw LauncherError("Couldn't start the XML parser: " + ToUtf8(e.getMessage()));
    }
}

ConfigDocument::~ConfigDocument() {
    if (document_) document_->release();
    XMLPlatformUtils::Terminate();
}

void ConfigDocument::Load(const std::string& path, const std::string& displayName) {
    if (document_) {
        document_->release();
        document_ = nullptr;
    }
    const std::string failure = "Couldn't load " + displayName + ": ";

    std::vector<char> bytes;
    bool tooLarge = false;
    if (int error = ReadFile(path, bytes, tooLarge)) throw LauncherError(failure + std::strerror(error));
    if (tooLarge) throw LauncherError(failure + "the file is too large");

    SecurityManager security;
    security.setEntityExpansionLimit(kEntityExpansionLimit);
    ParseErrors errors;
    XercesDOMParser parser;
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setSecurityManager(&security);
    parser.setErrorHandler(&errors);

    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                             path.c_str());
    try {
        parser.parse(source);
    } catch (const XMLException& e) {
        throw LauncherError(failure + ToUtf8(e.getMessage()));
    } catch (const DOMException& e) {
        throw LauncherError(failure + ToUtf8(e.getMessage()));
    } catch (const OutOfMemoryException&) {
        throw LauncherError(failure + "out of memory");
    }
    if (errors.Any()) throw LauncherError(failure + errors.Message());
    if (!parser.getDocument() || !parser.getDocument()->getDocumentElement()) {
        throw LauncherError(failure + "the file holds no XML document");
    }
    document_ = parser.adoptDocument();
}

DOMElement* ConfigDocument::FirstElement(const char* tag) const {
    if (!document_) return nullptr;
    DOMNodeList* elements = document_->getElementsByTagName(XmlText(tag).get());
    if (!elements || elements->getLength() == 0) return nullptr;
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
    target.writeChars(reinterpret_cast<const XMLByte*>(kDeclaration), sizeof kDeclaration - 1, nullptr);
    bool written = true;
    {
        std::unique_ptr<DOMLSSerializer, void (*)(DOMLSSerializer*)> serializer(
            implementation->createLSSerializer(), [](DOMLSSerializer* s) { s->release(); });
        std::unique_ptr<DOMLSOutput, void (*)(DOMLSOutput*)> output(
            implementation->createLSOutput(), [](DOMLSOutput* o) { o->release(); });
        serializer->getDomConfig()->setParameter(XMLUni::fgDOMXMLDeclaration, false);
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
    if (!written) throw LauncherError(failure + "the document could not be written");

    if (int error = ReplaceFile(path, target.getRawBuffer(), target.getLen())) {
        throw LauncherError(failure + std::strerror(error));
    }
}

std::optional<std::string> ReadAttribute(const DOMElement& element, const char* name) {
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
