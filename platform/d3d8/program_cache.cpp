// program_cache.cpp - programs made for each fixed-function state.

#include "platform/d3d8/program_cache.h"

#include <cstdint>

namespace platform::d3d8 {

// Finds or builds the GL program for a ProgramKey, with one general program as the fallback. For
// builds a key's program once and stores the result, null included, so a refused key is not
// compiled again. General builds at its first request, and Destroy resets everything so that the
// next use builds anew.
size_t ProgramCache::KeyHash::operator()(const ProgramKey& key) const {
    // FNV-1a over the key's ints.
    const int* v = reinterpret_cast<const int*>(&key);
    uint64_t h = 1469598103934665603ull;
    // The hash covers the same bytes that operator== compares, so equal keys hash alike.
    for (size_t i = 0; i < sizeof key / sizeof(int); ++i) {
        h ^= uint32_t(v[i]);
        h *= 1099511628211ull;
    }
    return size_t(h);
}

Program& ProgramCache::General() {
    if (!generalTried) {
        generalTried = true;
        general.Build();  // a refusal leaves id 0, and is not tried again
    }
    return general;
}

void ProgramCache::Destroy() {
    for (auto& [key, program] : made)
        if (program) program->Destroy();
    made.clear();
    general.Destroy();
    generalTried = false;
}

Program& ProgramCache::For(const ProgramKey& key) {
    auto it = made.find(key);
    if (it == made.end()) {
        // The limit stops only new keys; programs already made are still found above.
        if (made.size() >= kMaxPrograms || gl::programCacheFull) return General();
        auto program = std::make_unique<Program>();
        if (!program->Build(&key)) program.reset();
        it = made.emplace(key, std::move(program)).first;
    }
    return it->second ? *it->second : General();
}

size_t ProgramCache::Count() const {
    size_t count = 0;
    for (const auto& [key, program] : made) count += program != nullptr;
    return count;
}

}  // namespace platform::d3d8
