// XmlParseBudget.h - private to the XML guard: the memory manager every
// guarded parse allocates through, which bounds what the parse holds at once,
// how many entities it expands and how much text they expand to, and how
// much processor time it takes; which ends the parse when any limit of the
// guard is passed; and which frees whatever a parse that ended so had made
// and lost.

#pragma once

#include <cstddef>

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/internal/ReaderMgr.hpp>

// A ring of the blocks of one kind that the budget hands out, through a
// header in front of each block. An empty ring is its sentinel alone.
struct XmlBlockRing {
    XmlBlockRing* prev = this;
    XmlBlockRing* next = this;
};

// The blocks a parser's stopped parses left behind. Xerces may lose what it
// was building where a parse is stopped; what the parser still holds of it
// the parser frees when it is destroyed, and what remains after that is
// lost, and freed here. So that it is destroyed after the parser, it is the
// parser's first base.
class XmlParseLeftovers {
public:
    XmlParseLeftovers() = default;
    XmlParseLeftovers(const XmlParseLeftovers&) = delete;
    XmlParseLeftovers& operator=(const XmlParseLeftovers&) = delete;
    ~XmlParseLeftovers();

private:
    friend class XmlParseBudget;
    XmlBlockRing blocks;
};

class XmlParseBudget : public xercesc::MemoryManager {
public:
    // The one budget of the program: the documents a parse makes keep
    // allocating and freeing through it after the parse, unbounded.
    static XmlParseBudget& Instance();

    xercesc::MemoryManager* getExceptionMemoryManager() override;
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;

    // Between Arm and Disarm a parse of a file of inputBytes is bounded:
    // nothing held, nothing expanded, nothing refused at the start. readers
    // is the parse's reader manager, which still names the entity a reader
    // has read while the reader is freed.
    void Arm(const xercesc::ReaderMgr& readers, size_t inputBytes);
    // A parse that was stopped (by the budget, or by an exception thrown out
    // of it), or went past a limit, leaves its blocks that are still held to
    // leftovers; those of any other parse are the document's and the
    // parser's, and stay theirs.
    void Disarm(XmlParseLeftovers& leftovers, bool thrown);

    // Ends the parse, saying why. Xerces lets its out-of-memory exception
    // through every handler without touching what it has read, so that is
    // what is thrown, from here and from the parser's own callbacks alike.
    [[noreturn]] void Refuse(const char* reason);
    // Xerces cannot be stopped everywhere: an automaton it is building when
    // an allocation fails is freed half made, and the program crashes.
    // Between these two calls the guard builds such things itself, and no
    // allocation ends the parse; a limit passed meanwhile ends it when stops
    // are resumed, from the guard's callback.
    void HoldStops() { ++holds; }
    void ResumeStops();
    // Why the last parse went past a limit; null when it passed none. A
    // parse may go past one without being stopped (see deallocate), and its
    // document is not to be used either.
    const char* Refusal() const { return refusal; }
    static const char kTooMuchMemory[];

    // What the budget has handed out and not had back, in blocks.
    size_t LiveBlocks() const { return liveBlocks; }
    // The allocations the last armed parse made.
    size_t Allocations() const { return allocations; }
    // For tests: the processor time a parse may take, and an allocation of
    // the next parse (counted from 1) at which that time is taken to be up,
    // to stop the parse wherever Xerces is; 0 for none.
    void LimitProcessorTime(double seconds) { processorSecondsLimit = seconds; }
    void StopAtAllocation(size_t allocation) { stopAt = allocation; }

private:
    XmlParseBudget();
    bool fits(size_t bytes) const;  // within what the parse may still hold
    bool timeIsUp() const;
    void stop(const char* reason);
    [[noreturn]] void outOfMemory();
    void freeBlock(void* block);
    friend class XmlParseLeftovers;

    size_t liveBlocks = 0;
    XmlBlockRing kept;                 // blocks of finished parses
    XmlBlockRing current;              // blocks of the armed parse
    size_t parse = 0;                  // the armed parse's serial number
    bool armed = false;
    const xercesc::ReaderMgr* readers = nullptr;
    size_t held = 0;                   // what the armed parse holds, as it costs
    size_t readerCount = 0;
    size_t expandedText = 0;           // characters its expanded entities held
    size_t expandedTextLimit = 0;
    size_t allocations = 0;
    double startSeconds = 0;
    double processorSecondsLimit;
    size_t stopAt = 0;
    bool stopped = false;              // the budget has thrown: the parse unwinds
    size_t holds = 0;
    const char* refusal = nullptr;
};
