// XmlGuard.h - the limits every XML data file is read under, by the game and
// by the launcher alike: the file's size is bounded before parsing, nothing
// outside the file is ever read (no external DTD, no external entity, no
// network), and the document's own entities are bounded in the number of
// expansions and, through the parse's memory, in what they expand to.
//
// Depends on Xerces-C alone, so that both programs can use it.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

// No data file comes near these (they are a few hundred bytes). What one
// parse may hold at once, the document included, is enough for any file
// within the size bound that expands no entity.
constexpr size_t kMaxXmlFileBytes = 1u << 20;
constexpr size_t kMaxXmlEntityExpansions = 10000;
constexpr size_t kMaxXmlParseBytes = 64u << 20;

// Reads the whole regular file at path (file-system spelling) into bytes; 0,
// or the errno of the failure (EFBIG for a file beyond kMaxXmlFileBytes,
// found before anything is read).
int ReadXmlFile(const std::string& path, std::vector<char>& bytes);

// A DOM parser set up with the limits. Every refusal reaches the parser's
// error handler (which the caller sets) as a fatal error, and Refused() then
// tells it apart from the fatal errors after which the parser keeps what it
// has read.
class GuardedXmlParser : public xercesc::XercesDOMParser {
public:
    GuardedXmlParser();

    // Reads the file (file-system spelling) and parses it; path is the
    // document's system id in the parser's messages. A file that cannot be
    // read is reported as a fatal error at line 0.
    void ParseFile(const std::string& path);
    bool Refused() const { return refused; }

    void error(unsigned int code, const XMLCh* domain, ErrTypes type, const XMLCh* text,
               const XMLCh* systemId, const XMLCh* publicId, XMLFileLoc line,
               XMLFileLoc column) override;

private:
    void refuse(const std::string& path, const char* message);

    xercesc::SecurityManager security;
    bool refused = false;
};
