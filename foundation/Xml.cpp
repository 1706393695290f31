// Xml.cpp - parsing with Xerces-C, parser messages through Alert, and the
// attribute readers.

#include "foundation/Xml.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include "foundation/Exception.h"
#include "foundation/String.h"
#include "foundation/XmlGuard.h"
#include "platform/win32/platform.h"

using xercesc::XMLString;

namespace {

// Xerces' 16-bit text as 8-bit text in a String.
String transcoded(const XMLCh* text) {
    String result;
    if (!text) return result;
    char* converted = XMLString::transcode(text);
    result = converted;
    XMLString::release(&converted);
    return result;
}

void alertParseProblem(const xercesc::SAXParseException& e) {
    String text("Error at file ");
    text += transcoded(e.getSystemId());
    text += ", line ";
    text += static_cast<unsigned>(e.getLineNumber());
    text += ", char ";
    text += static_cast<unsigned>(e.getColumnNumber());
    text += "\n\n Message: ";
    text += transcoded(e.getMessage());
    Alert(text.CStr());
}

char* newText(const char* text) {
    size_t n = std::strlen(text);
    char* result = new char[n + 1];
    std::memcpy(result, text, n + 1);
    return result;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

//==============================================================================
// Handles
//==============================================================================
DOM_Document::DOM_Document(xercesc::DOMDocument* adopted)
    : document(adopted, [](xercesc::DOMDocument* d) { d->release(); }) {}

DOM_NodeList DOM_Document::getElementsByTagName(const char* tagName) const {
    if (!document) return DOM_NodeList();
    XMLCh* name = XMLString::transcode(tagName);
    xercesc::DOMNodeList* list = document->getElementsByTagName(name);
    XMLString::release(&name);
    return DOM_NodeList(list, document);
}

//==============================================================================
// Parser messages
//==============================================================================
void XmlErrorHandler::warning(const xercesc::SAXParseException& e) { alertParseProblem(e); }

void XmlErrorHandler::error(const xercesc::SAXParseException& e) {
    sawErrors = true;
    alertParseProblem(e);
}

void XmlErrorHandler::fatalError(const xercesc::SAXParseException& e) { alertParseProblem(e); }

//==============================================================================
// Parsing
//==============================================================================
void XmlInitialize() {
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        Alert("Error during initialization!");
    }
}

void XmlTerminate() { xercesc::XMLPlatformUtils::Terminate(); }

void ParseXml(DOM_Document& out, const char* file, bool namespaces) {
    XmlErrorHandler handler;
    out = DOM_Document();
    bool caught = false;
    {
        // Read under the limits: a file that went past one gives no
        // document, whatever the parser had built by then.
        GuardedXmlParser parser;
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Auto);
        parser.setDoNamespaces(namespaces);
        parser.setErrorHandler(&handler);
        try {
            parser.ParseFile(platform::FileSystemPath(file));
        } catch (const xercesc::XMLException&) {
            Alert("Error during parsing");
            caught = true;
        } catch (const xercesc::DOMException&) {
            Alert("Error during parsing (DOM Exception)");
            caught = true;
        } catch (...) {
            Alert("Unexpected error during parsing");
            caught = true;
        }
        if (handler.GetSawErrors()) {
            Alert("\nErrors occured, no output available\n");
        } else if (!caught && !parser.Refused()) {
            // A file the parser could not read at all leaves a document
            // without a root element: that is no document.
            xercesc::DOMDocument* document = parser.adoptDocument();
            if (document && document->getDocumentElement())
                out = DOM_Document(document);
            else if (document)
                document->release();
        }
    }
}

//==============================================================================
// Attribute readers
//==============================================================================
char* XmlGetAttribute(DOM_Node node, const char* name) {
    if (node.isNull() || !name) return newText("");
    xercesc::DOMNamedNodeMap* attributes = node.get()->getAttributes();
    if (!attributes) return newText("");
    XMLCh* wideName = XMLString::transcode(name);
    xercesc::DOMNode* attribute = attributes->getNamedItem(wideName);
    XMLString::release(&wideName);
    if (!attribute) return newText("");
    char* value = XMLString::transcode(attribute->getNodeValue());
    char* result = newText(value ? value : "");
    XMLString::release(&value);
    return result;
}

float XmlGetAttributeFloat(DOM_Node node, const char* name) {
    char* text = XmlGetAttribute(node, name);
    float value = StringToFloat(text);
    delete[] text;
    return value;
}

int XmlGetAttributeInt(DOM_Node node, const char* name) {
    char* text = XmlGetAttribute(node, name);
    int value = StringToInt(text);
    delete[] text;
    return value;
}

namespace {

// The power of ten of the first significant digit of an unsigned decimal
// number: "250" gives 2, "0.004" gives -3, "1.5e-7" gives -7 (0 for zero).
// The exponent's digits stop counting past any text's reach.
long long leadingPowerOfTen(const char* number) {
    const char* p = number;
    while (*p == '0') ++p;
    long long power = 0;
    if (isDigit(*p)) {
        while (isDigit(*p)) ++p, ++power;
        --power;
        if (*p == '.') ++p;
    } else {
        if (*p == '.') ++p;
        while (*p == '0') ++p, --power;
        if (!isDigit(*p)) return 0;
        --power;
    }
    while (isDigit(*p)) ++p;
    if (*p == 'e' || *p == 'E') {
        ++p;
        bool negative = *p == '-';
        if (*p == '+' || *p == '-') ++p;
        long long exponent = 0;
        while (isDigit(*p)) {
            if (exponent < 1000000000000LL) exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        power += negative ? -exponent : exponent;
    }
    return power;
}

}  // namespace

float StringToFloat(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    // Measure the number by the grammar first, then convert exactly that
    // span, independent of the locale.
    const char* start = p;
    const char* q = p;
    int digits = 0;
    while (isDigit(*q)) ++q, ++digits;
    if (*q == '.') {
        ++q;
        while (isDigit(*q)) ++q, ++digits;
    }
    if (digits == 0) return 0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        if (isDigit(*e)) {
            while (isDigit(*e)) ++e;
            q = e;
        }
    }
    std::string span(start, q);
    if (span[0] == '.') span.insert(span.begin(), '0');
    double value = 0;
    auto result = std::from_chars(span.data(), span.data() + span.size(), value,
                                  std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond double's range: a number below 1 underflows to 0, one above
        // it overflows to infinity, however it is written.
        value = leadingPowerOfTen(span.c_str()) < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // Past float's largest value a conversion is undefined: from halfway to
    // the next power of two on, it is infinity.
    if (value >= 0x1.ffffffp127) value = std::numeric_limits<double>::infinity();
    return static_cast<float>(negative ? -value : value);
}

int StringToInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (isSpace(*p)) ++p;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    // Values beyond the 32-bit range are held at its ends.
    long long value = 0;
    while (isDigit(*p)) {
        if (value <= 2147483648LL) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool ParseBool(const char* text) { return text && std::strcmp(text, "true") == 0; }
