// String.h - the engine's own text value: a heap buffer of exactly length + 1
// characters that is never null, and its length.
//
// There is no spare capacity: every append allocates the new size, copies
// and frees the old buffer, so appending a String to itself (or a pointer into
// its own characters) is safe. Assignment keeps the buffer when the length
// does not change.

#pragma once

#include <cstdint>

class String {
public:
    String();
    String(const char* text);  // null gives the empty string
    String(const String& other);
    ~String();

    void operator=(const char* text);  // null changes nothing
    void operator=(const String& other);

    String& operator+=(const char* text);  // text must not be null
    String& Append(const char* text);      // null changes nothing
    String& operator+=(const String& other);
    String& Append(char c);  // the character 0 appends nothing
    String& operator+=(short value);
    String& operator+=(unsigned short value);
    // int and long are both the 32-bit "%d" form: HRESULTs appended through
    // the long form come out as negative decimals, as on the original
    // platform, where long is 32 bits.
    String& operator+=(int value);
    String& operator+=(long value);
    String& operator+=(unsigned value);
    String& operator+=(unsigned long value);
    String& operator+=(float value);

    String operator+(const String& other) const;
    String operator+(const char* text) const;

    bool operator==(const String& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const String& other) const;
    bool operator!=(const char* text) const;

    // No bound check; the index Length() gives the terminator.
    char& operator[](unsigned index) { return data[index]; }
    const char& operator[](unsigned index) const { return data[index]; }

    uint32_t Length() const { return length; }
    const char* CStr() const { return data; }
    char* Data() { return data; }

private:
    void AppendBytes(const char* text, uint32_t count);
    void Assign(const char* text, uint32_t count);

    char* data;
    uint32_t length;
};
