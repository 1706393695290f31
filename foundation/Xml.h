// Xml.h - the thin layer over Xerces-C through which the game reads its XML
// data files, and the readers of attribute values.
//
// Documents, nodes and node lists are handles passed by value, as the DOM
// the game was written against had them: a document handle shares ownership
// of the parsed document, and every node or list taken from it keeps the
// document alive. A null DOM_Document stands for the absence of a document.
//
// Nothing here throws: parser problems are shown with Alert as they happen
// and the caller learns of a failure only through a null document.

#pragma once

#include <memory>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>

class DOM_Node {
public:
    DOM_Node() : node(nullptr) {}
    DOM_Node(xercesc::DOMNode* node, std::shared_ptr<xercesc::DOMDocument> owner)
        : node(node), owner(std::move(owner)) {}
    bool isNull() const { return node == nullptr; }
    xercesc::DOMNode* get() const { return node; }

private:
    xercesc::DOMNode* node;
    std::shared_ptr<xercesc::DOMDocument> owner;
};

class DOM_NodeList {
public:
    DOM_NodeList() : list(nullptr) {}
    DOM_NodeList(xercesc::DOMNodeList* list, std::shared_ptr<xercesc::DOMDocument> owner)
        : list(list), owner(std::move(owner)) {}
    unsigned getLength() const { return list ? static_cast<unsigned>(list->getLength()) : 0; }
    // A null node past the end, as the DOM gives it.
    DOM_Node item(unsigned index) const {
        return DOM_Node(list ? list->item(index) : nullptr, owner);
    }

private:
    xercesc::DOMNodeList* list;
    std::shared_ptr<xercesc::DOMDocument> owner;
};

class DOM_Document {
public:
    DOM_Document() = default;
    explicit DOM_Document(xercesc::DOMDocument* adopted);
    bool isNull() const { return !document; }
    // Every element of that tag name anywhere in the document, in document
    // order; an empty list for a null document.
    DOM_NodeList getElementsByTagName(const char* tagName) const;

private:
    std::shared_ptr<xercesc::DOMDocument> document;
};

// Shows every parser message with Alert; only error() marks the parse as
// failed.
class XmlErrorHandler : public xercesc::ErrorHandler {
public:
    XmlErrorHandler() : sawErrors(false) {}
    ~XmlErrorHandler() override {}
    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;
    // Leaves the flag as it is.
    void resetErrors() override {}
    bool GetSawErrors() const { return sawErrors; }

private:
    bool sawErrors;
};

void XmlInitialize();
void XmlTerminate();
// Parses the file (a path relative to the working folder, backslashes
// allowed) into out, or sets out to null; also null for a file that goes
// past a limit of XmlGuard.h, after the parser's message.
void ParseXml(DOM_Document& out, const char* file, bool namespaces);

// The attribute's value as new text that the caller frees with delete[];
// an empty text when the node is null or has no such attribute.
char* XmlGetAttribute(DOM_Node node, const char* name);
float XmlGetAttributeFloat(DOM_Node node, const char* name);
int XmlGetAttributeInt(DOM_Node node, const char* name);

// The decimal number at the start of the text: leading white space, an
// optional sign, digits with an optional point and exponent; 0 when the text
// starts with no number. "inf", "nan" and hexadecimal are not numbers here.
float StringToFloat(const char* text);
// The decimal integer at the start of the text; 0 without leading digits.
int StringToInt(const char* text);
// True exactly for the whole, case-sensitive text "true".
bool ParseBool(const char* text);
