// XmlGuard.cpp - the bounded file read, the parse's memory budget and the
// parser settings that keep everything outside the file out.

#include "foundation/XmlGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLErrorCodes.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLExceptMsgs.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

using namespace xercesc;

namespace {

// Counts the bytes a parse holds and refuses an allocation past the budget,
// the way Xerces reports one that failed. Each block carries its size in
// front, so that what a parse frees (an entity's reader, a grown buffer) is
// given back to the budget. The documents a parse makes keep allocating and
// freeing through it afterwards, unbounded: it lives as long as the program.
class ParseMemory : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
    void* allocate(XMLSize_t size) override {
        if (size > std::numeric_limits<size_t>::max() - kHeader) throw OutOfMemoryException();
        if (armed) {
            if (size > kMaxXmlParseBytes - held) throw OutOfMemoryException();
            held += size;
        }
        unsigned char* block;
        try {
            block = static_cast<unsigned char*>(::operator new(size + kHeader));
        } catch (const std::bad_alloc&) {
            if (armed) held -= size;
            throw OutOfMemoryException();
        }
        *reinterpret_cast<XMLSize_t*>(block) = size;
        return block + kHeader;
    }
    void deallocate(void* p) override {
        if (!p) return;
        unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
        XMLSize_t size = *reinterpret_cast<XMLSize_t*>(block);
        held -= std::min(held, size);
        ::operator delete(block);
    }

    void Arm() {
        armed = true;
        held = 0;
    }
    void Disarm() { armed = false; }

private:
    static constexpr size_t kHeader = alignof(std::max_align_t);
    bool armed = false;
    size_t held = 0;   // while armed: what the parse holds
};

ParseMemory& parseMemory() {
    static ParseMemory* memory = new ParseMemory;
    return *memory;
}

class Armed {
public:
    Armed() { parseMemory().Arm(); }
    ~Armed() { parseMemory().Disarm(); }
};

}  // namespace

int ReadXmlFile(const std::string& path, std::vector<char>& bytes) {
    bytes.clear();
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
    } else if (info.st_size > off_t(kMaxXmlFileBytes)) {
        error = EFBIG;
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

GuardedXmlParser::GuardedXmlParser() : XercesDOMParser(nullptr, &parseMemory()) {
    security.setEntityExpansionLimit(kMaxXmlEntityExpansions);
    setSecurityManager(&security);
    // An external DTD or entity resolves to nothing: none is ever opened.
    setLoadExternalDTD(false);
    setDisableDefaultEntityResolution(true);
}

void GuardedXmlParser::ParseFile(const std::string& path) {
    refused = false;
    std::vector<char> bytes;
    if (int failure = ReadXmlFile(path, bytes)) {
        // A folder never reaches Xerces-C, whose reader loses memory on one.
        const char* reason = failure == EFBIG    ? "the file is too large"
                             : failure == EISDIR ? "the path names a folder, not a file"
                                                 : std::strerror(failure);
        refuse(path, reason);
        return;
    }
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                             path.c_str());
    try {
        Armed armed;
        parse(source);
    } catch (const OutOfMemoryException&) {
        refuse(path, "the document takes too much memory");
    }
}

void GuardedXmlParser::refuse(const std::string& path, const char* message) {
    refused = true;
    ErrorHandler* handler = getErrorHandler();
    if (!handler) return;
    TranscodeFromStr text(reinterpret_cast<const XMLByte*>(message), std::strlen(message), "UTF-8");
    TranscodeFromStr systemId(reinterpret_cast<const XMLByte*>(path.data()), path.size(), "UTF-8");
    handler->fatalError(SAXParseException(text.str(), XMLUni::fgZeroLenString, systemId.str(), 0, 0));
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
    XercesDOMParser::error(code, domain, type, text, systemId, publicId, line, column);
}
