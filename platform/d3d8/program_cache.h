// program_cache.h - private to platform/d3d8: the programs a device made
// for the states its draws used, one per key, and the general
// fixed-function program, each built at its first use (the general one is
// large to compile and to keep, and only the hook or a fallback needs it).

#pragma once

#include <memory>
#include <unordered_map>

#include "platform/d3d8/gl_program.h"

namespace platform::d3d8 {

class ProgramCache {
public:
    void Destroy();
    // Id 0 when GL refuses it.
    Program& General();
    // The program made for the key; the general one when GL refuses to
    // make it or the cache is full (it draws the same, only slower).
    Program& For(const ProgramKey& key);
    // Programs made for keys, those GL refused not counted.
    size_t Count() const;

private:
    struct KeyHash {
        size_t operator()(const ProgramKey& key) const;
    };
    // States a frame uses are few; a bound keeps a program that changes
    // its states without end from compiling without end.
    static constexpr size_t kMaxPrograms = 256;

    Program general;
    bool generalTried = false;
    std::unordered_map<ProgramKey, std::unique_ptr<Program>, KeyHash> made;  // null: GL refused it
};

}  // namespace platform::d3d8
