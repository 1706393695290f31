// hostile_xml.cpp - the hostile XML pieces.

#include "tests/support/hostile_xml.h"

std::string Repeated(const std::string& unit, size_t count) {
    std::string text;
    text.reserve(unit.size() * count);
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
}

std::string EmptyEntityChain(const char* kind) {
    // A parameter entity's reference inside a value is written as a
    // character reference, which the value's declaration turns back into %.
    const std::string reference = *kind ? "&#37;e" : "&e";
    std::string subset = std::string("<!ENTITY ") + kind + "e0 \"\">";
    for (int i = 1; i <= 9; ++i)
        subset += std::string("<!ENTITY ") + kind + "e" + std::to_string(i) + " \"" +
                  Repeated(reference + std::to_string(i - 1) + ";", 10) + "\">";
    return subset;
}
