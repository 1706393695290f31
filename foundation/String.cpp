// String.cpp

#include "foundation/String.h"

#include <cstdio>
#include <cstring>

namespace {

// The number forms format into a scratch text of at most 15 characters.
constexpr size_t kScratch = 16;

// Keeps a terminated buffer and its length in step. Assignments go through Assign and appends
// through AppendBytes, and numbers are first formatted as text. Both helpers finish reading the
// source before freeing the old buffer.
uint32_t measure(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

}  // namespace

String::String() : data(new char[1]), length(0) { data[0] = 0; }

String::String(const char* text) : data(nullptr), length(0) {
    length = text ? measure(text) : 0;
    data = new char[length + 1];
    if (length) std::memcpy(data, text, length);
    data[length] = 0;
}

// Copies length + 1 bytes, so the terminator comes along; each String owns its own buffer.
String::String(const String& other) : data(new char[other.length + 1]), length(other.length) {
    std::memcpy(data, other.data, length + 1);
}

String::~String() { delete[] data; }

void String::Assign(const char* text, uint32_t count) {
    if (count != length) {
        // Copy first: the text may point into the buffer about to be freed.
        char* fresh = new char[count + 1];
        std::memcpy(fresh, text, count);
        fresh[count] = 0;
        delete[] data;
        data = fresh;
        length = count;
        return;
    }
    // Equal length reuses the buffer, so pointers from CStr stay valid here but not after a change
    // of length. memmove is needed because the text may be this very buffer.
    std::memmove(data, text, count);
    data[count] = 0;
}

void String::operator=(const char* text) {
    if (!text) return;
    Assign(text, measure(text));
}

void String::operator=(const String& other) {
    if (&other == this) return;
    Assign(other.data, other.length);
}

// Every append ends here and moves the text to a new buffer, so earlier CStr pointers become
// invalid. "ab" plus "cd" allocates 5 bytes and sets length to 4.
void String::AppendBytes(const char* text, uint32_t count) {
    char* fresh = new char[length + count + 1];
    std::memcpy(fresh, data, length);
    std::memcpy(fresh + length, text, count);
    fresh[length + count] = 0;
    delete[] data;  // only now: the added text may have lived in it
    data = fresh;
    length += count;
}

String& String::operator+=(const char* text) {
    AppendBytes(text, measure(text));
    return *this;
}

String& String::Append(const char* text) {
    if (text) AppendBytes(text, measure(text));
    return *this;
}

String& String::operator+=(const String& other) {
    AppendBytes(other.data, other.length);
    return *this;
}

String& String::Append(char c) {
    // A single character has no terminator, so its count is passed instead of being measured.
    if (c) AppendBytes(&c, 1);
    return *this;
}

String& String::operator+=(short value) { return *this += static_cast<int>(value); }

String& String::operator+=(unsigned short value) { return *this += static_cast<unsigned>(value); }

// The longest result, "-2147483648", takes 11 characters and a terminator, which fits the scratch
// text.
String& String::operator+=(int value) {
    char scratch[kScratch];
    std::snprintf(scratch, sizeof scratch, "%d", value);
    return *this += scratch;
}

// The original platform's long is 32 bits wide.
String& String::operator+=(long value) { return *this += static_cast<int>(static_cast<int32_t>(value)); }

String& String::operator+=(unsigned value) {
    char scratch[kScratch];
    std::snprintf(scratch, sizeof scratch, "%u", value);
    return *this += scratch;
}

// Keeps the low 32 bits where long is wider: 4294967296 appends "0".
String& String::operator+=(unsigned long value) {
    return *this += static_cast<unsigned>(static_cast<uint32_t>(value));
}

// A value whose "%f" text is longer than 15 characters is cut to its first
// 15; the system never appends one.
String& String::operator+=(float value) {
    char scratch[kScratch];
    // "%f" writes six decimals, so 1.5 appends "1.500000".
    std::snprintf(scratch, sizeof scratch, "%f", static_cast<double>(value));
    return *this += scratch;
}

// Works on a copy, so neither operand changes.
String String::operator+(const String& other) const {
    String result(*this);
    result += other;
    return result;
}

String String::operator+(const char* text) const {
    String result(*this);
    result += text;
    return result;
}

bool String::operator==(const String& other) const {
    if (length != other.length) return false;
    // Compares all length bytes, including any zero written through operator[]; the form for plain
    // text below stops at the first zero.
    return std::memcmp(data, other.data, length) == 0;
}

bool String::operator==(const char* text) const { return std::strcmp(data, text) == 0; }

bool String::operator!=(const String& other) const { return !(*this == other); }

bool String::operator!=(const char* text) const { return !(*this == text); }
