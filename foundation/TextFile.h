// TextFile.h - writing and reading a whole text file.

#pragma once

// Replaces the file's content with the text, in one write. A file that
// cannot be opened is skipped without a report.
void WriteTextFile(const char* path, const char* text);
// Reads at most size bytes into a new buffer of size bytes (no terminator is
// added) and stores it in buffer; leaves buffer unchanged when the file
// cannot be opened.
void ReadTextFile(const char* path, char*& buffer, unsigned size);
