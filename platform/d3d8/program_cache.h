// program_cache.h - private to platform/d3d8: the general fixed-function
// program and the programs a device made for the states its draws used,
// one per key, each built at its first use.

#pragma once

#include <memory>
#include <unordered_map>

#include "platform/d3d8/gl_program.h"

namespace platform::d3d8 {

class ProgramCache {
public:
    // Builds the general program; false when GL refuses it.
    bool Build();
    void Destroy();
    Program& General() { return general; }
    // The program made for the key; the general one when GL refuses to
    // make it or the cache is full (it draws the same, only slower).
    Program& For(const ProgramKey& key);
    size_t Count() const { return made.size(); }

private:
    struct KeyHash {
        size_t operator()(const ProgramKey& key) const;
    };
    // States a frame uses are few; a bound keeps a program that changes
    // its states without end from compiling without end.
    static constexpr size_t kMaxPrograms = 256;

    Program general;
    std::unordered_map<ProgramKey, std::unique_ptr<Program>, KeyHash> made;  // null: GL refused it
};

}  // namespace platform::d3d8
