// XmlParseBudget.cpp - the parse's memory, entity and time budget, and the
// blocks a stopped parse left.

#include "foundation/XmlParseBudget.h"

#include <malloc.h>
#include <time.h>

#include <cstddef>
#include <cstdlib>
#include <limits>

#include <xercesc/framework/XMLEntityDecl.hpp>
#include <xercesc/internal/XMLReader.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "foundation/XmlGuard.h"

using namespace xercesc;

namespace {

// In front of each block: its place in a ring when a parse made it, the
// size asked for, and the serial number of the parse that made it (0 for
// none). The ring comes first, so that a ring's element is its header.
struct BlockHeader {
    XmlBlockRing ring;
    size_t size;
    size_t parse;
};
constexpr size_t kHeader = sizeof(BlockHeader);
static_assert(kHeader % alignof(std::max_align_t) == 0, "blocks stay aligned");

BlockHeader* headerOf(void* p) { return reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(p) - kHeader); }

// What a block costs the program: the allocator's rounding, and its own
// header in front of the chunk, on top of the size asked for.
size_t costOf(BlockHeader* header) { return malloc_usable_size(header) + sizeof(size_t); }

void unlink(XmlBlockRing* ring) {
    ring->prev->next = ring->next;
    ring->next->prev = ring->prev;
    ring->prev = ring->next = nullptr;
}

void linkBefore(XmlBlockRing* ring, XmlBlockRing* sentinel) {
    ring->prev = sentinel->prev;
    ring->next = sentinel;
    sentinel->prev->next = ring;
    sentinel->prev = ring;
}

// Moves every element of from to the end of to.
void splice(XmlBlockRing& from, XmlBlockRing& to) {
    if (from.next == &from) return;
    from.next->prev = to.prev;
    to.prev->next = from.next;
    from.prev->next = &to;
    to.prev = from.prev;
    from.prev = from.next = &from;
}

// Xerces reads every entity it expands, wherever the reference stands (in
// content, in an attribute, in an attribute's default, in the DTD), through
// a reader of its own, and the document through one more. Its own count of
// expansions misses attribute defaults and parameter entities, so the
// readers are counted here, by the size of the block one takes (with the
// header Xerces puts in front of its objects).
size_t readerBlockSize() {
    static const size_t size =
        XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*)) + sizeof(XMLReader);
    return size;
}

double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Reading the clock takes about a microsecond: read this seldom, it costs a
// parse a few nanoseconds an allocation.
constexpr size_t kClockEveryAllocations = 256;

const char kTooLong[] = "the document takes too long to read";

}  // namespace

XmlParseLeftovers::~XmlParseLeftovers() {
    while (blocks.next != &blocks) XmlParseBudget::Instance().freeBlock(blocks.next);
}

XmlParseBudget& XmlParseBudget::Instance() {
    static XmlParseBudget* budget = new XmlParseBudget;
    return *budget;
}

const char XmlParseBudget::kTooMuchMemory[] = "the document takes too much memory";

XmlParseBudget::XmlParseBudget() : processorSecondsLimit(kMaxXmlParseSeconds) {}

MemoryManager* XmlParseBudget::getExceptionMemoryManager() { return XMLPlatformUtils::fgMemoryManager; }

void* XmlParseBudget::allocate(XMLSize_t size) {
    if (size > std::numeric_limits<size_t>::max() - kHeader) outOfMemory();
    if (armed && !stopped) {
        ++allocations;
        // A limit passed while freeing or while stops were held ends the
        // parse here.
        const char* passed = refusal;
        if (!passed && (allocations == stopAt || (allocations % kClockEveryAllocations == 0 && timeIsUp())))
            passed = kTooLong;
        if (!passed && !fits(size)) passed = kTooMuchMemory;
        if (!passed && size == readerBlockSize() && ++readerCount > kMaxXmlEntityExpansions + 1)
            passed = "the document expands too many entities";
        if (passed) stop(passed);
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(size + kHeader));
    if (!header) outOfMemory();
    header->size = size;
    if (armed) {
        size_t cost = costOf(header);
        if (!stopped && !fits(cost)) {
            if (!holds) std::free(header);
            stop(kTooMuchMemory);
        }
        held += cost;
        header->parse = parse;
        linkBefore(&header->ring, &current);
    } else {
        header->parse = 0;
        header->ring.prev = header->ring.next = nullptr;
    }
    ++liveBlocks;
    return header + 1;
}

void XmlParseBudget::deallocate(void* p) {
    if (!p) return;
    BlockHeader* header = headerOf(p);
    if (armed && header->parse == parse) {
        held -= costOf(header);
        // A reader is freed while its entity is still the current one. What
        // one reader expands to is bounded by the file or by this count, so
        // counting it when it ends is late by no more than that.
        if (header->size == readerBlockSize() && !refusal) {
            if (const XMLEntityDecl* entity = readers->getCurrentEntity()) {
                expandedText += entity->getValueLen();
                if (expandedText > expandedTextLimit) refusal = "the document's entities expand to too much text";
            }
        }
    }
    freeBlock(header);
}

void XmlParseBudget::freeBlock(void* block) {
    auto* header = static_cast<BlockHeader*>(block);
    if (header->ring.prev) unlink(&header->ring);
    --liveBlocks;
    std::free(header);
}

void XmlParseBudget::Arm(const ReaderMgr& parseReaders, size_t inputBytes) {
    armed = true;
    ++parse;
    readers = &parseReaders;
    held = 0;
    readerCount = 0;
    expandedText = 0;
    expandedTextLimit = kXmlExpandedTextAllowance + kXmlExpandedTextFactor * inputBytes;
    allocations = 0;
    startSeconds = threadSeconds();
    stopped = false;
    refusal = nullptr;
}

void XmlParseBudget::Disarm(XmlParseLeftovers& leftovers, bool thrown) {
    armed = false;
    readers = nullptr;
    stopAt = 0;
    splice(current, thrown || stopped || refusal ? leftovers.blocks : kept);
}

bool XmlParseBudget::fits(size_t bytes) const {
    return held <= kMaxXmlParseBytes && bytes <= kMaxXmlParseBytes - held;
}

bool XmlParseBudget::timeIsUp() const { return threadSeconds() - startSeconds > processorSecondsLimit; }

void XmlParseBudget::stop(const char* reason) {
    if (holds) {
        if (!refusal) refusal = reason;
        return;
    }
    Refuse(reason);
}

void XmlParseBudget::ResumeStops() {
    if (--holds == 0 && armed && !stopped && refusal) Refuse(refusal);
}

void XmlParseBudget::outOfMemory() {
    if (armed && !stopped && !holds) Refuse(kTooMuchMemory);
    throw OutOfMemoryException();
}

void XmlParseBudget::Refuse(const char* reason) {
    if (!refusal) refusal = reason;
    stopped = true;
    throw OutOfMemoryException();
}
