// XmlParseBudget.h - private to the XML guard: the memory manager every
// guarded parse allocates through, which bounds what the parse holds at once
// and how many entities it expands, and which ends the parse when any limit
// of the guard is passed.

#pragma once

#include <cstddef>

#include <xercesc/framework/MemoryManager.hpp>

class XmlParseBudget : public xercesc::MemoryManager {
public:
    // The one budget of the program: the documents a parse makes keep
    // allocating and freeing through it after the parse, unbounded.
    static XmlParseBudget& Instance();

    xercesc::MemoryManager* getExceptionMemoryManager() override;
    void* allocate(XMLSize_t size) override;
    void deallocate(void* p) override;

    // Between Arm and Disarm a parse is bounded: nothing held, nothing
    // expanded, nothing refused at the start.
    void Arm();
    void Disarm() { armed = false; }

    // Ends the parse, saying why. Xerces lets its out-of-memory exception
    // through every handler without touching what it has read, so that is
    // what is thrown, from here and from the parser's own callbacks alike.
    [[noreturn]] void Refuse(const char* reason);
    // Why the last parse went past a limit; null when it passed none. A
    // parse may go past one without being stopped (see allocate), and its
    // document is not to be used either.
    const char* Refusal() const { return refusal; }

private:
    bool armed = false;
    size_t held = 0;              // while armed: what the parse holds
    size_t readers = 0;           // while armed: the readers it made
    bool tooManyReaders = false;
    bool refuseNext = false;      // the next allocation ends the parse
    const char* refusal = nullptr;
};
