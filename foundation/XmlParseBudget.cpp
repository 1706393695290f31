// XmlParseBudget.cpp - the parse's memory and entity budget.

#include "foundation/XmlParseBudget.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include <xercesc/internal/XMLReader.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "foundation/XmlGuard.h"

using namespace xercesc;

namespace {

// Each block carries its size in front, so that what a parse frees (an
// entity's reader, a grown buffer) is given back to the budget.
constexpr size_t kHeader = alignof(std::max_align_t);

// Xerces reads every entity it expands, wherever the reference stands (in
// content, in an attribute, in an attribute's default, in the DTD), through
// a reader of its own, and the document through one more. Its own count of
// expansions misses attribute defaults and parameter entities, so the
// readers are counted here, by the size of the block one takes (with the
// header Xerces puts in front of its objects).
//
// A reader past the bound is still made: Xerces loses the entity's input
// stream when its reader cannot be. The parse ends at the first allocation
// after a reader is freed, between two expansions, where nothing is half
// made.
size_t readerBlockSize() {
    static const size_t size =
        XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*)) + sizeof(XMLReader);
    return size;
}

}  // namespace

XmlParseBudget& XmlParseBudget::Instance() {
    static XmlParseBudget* budget = new XmlParseBudget;
    return *budget;
}

MemoryManager* XmlParseBudget::getExceptionMemoryManager() { return XMLPlatformUtils::fgMemoryManager; }

void* XmlParseBudget::allocate(XMLSize_t size) {
    if (size > std::numeric_limits<size_t>::max() - kHeader) throw OutOfMemoryException();
    if (armed) {
        if (refuseNext) {
            refuseNext = false;   // once: unwinding the parse may allocate
            throw OutOfMemoryException();
        }
        if (size > kMaxXmlParseBytes - held) Refuse("the document takes too much memory");
        if (size == readerBlockSize() && ++readers > kMaxXmlEntityExpansions + 1) tooManyReaders = true;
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

void XmlParseBudget::deallocate(void* p) {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    XMLSize_t size = *reinterpret_cast<XMLSize_t*>(block);
    held -= std::min(held, size);
    if (armed && tooManyReaders && !refusal && size == readerBlockSize()) {
        refusal = "the document expands too many entities";
        refuseNext = true;
    }
    ::operator delete(block);
}

void XmlParseBudget::Arm() {
    armed = true;
    held = 0;
    readers = 0;
    tooManyReaders = false;
    refuseNext = false;
    refusal = nullptr;
}

void XmlParseBudget::Refuse(const char* reason) {
    refusal = reason;
    throw OutOfMemoryException();
}
