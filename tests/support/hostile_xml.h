// hostile_xml.h - pieces of the XML files the tests make to get around the
// readers' bounds.

#pragma once

#include <cstddef>
#include <string>

// unit, count times over.
std::string Repeated(const std::string& unit, size_t count);

// Declarations of ten entities e0 to e9, each the one before ten times, the
// first empty: e9 expands 10^9 times to nothing, so no memory bound ever
// sees it. kind "" gives general entities (refer to "&e9;"), "% " parameter
// entities (refer to "%e9;").
std::string EmptyEntityChain(const char* kind = "");
