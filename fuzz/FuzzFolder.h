// A private folder for one fuzzing process, laid out as the colorer's module expects it.
#ifndef _FUZZ_FOLDER_H
#define _FUZZ_FOLDER_H

#include <cstddef>
#include <cstdint>
#include <string>

// Made once per process: <folder>/Wordfiles/ for the word file, and a settings folder
// without the host's "Quillet" folder, so that no colorer ever writes preferences. The
// module's folder (addonPath) is pointed at it. Removed when the process ends.
const std::string& fuzz_folder();

// Replaces the module's word file with the bytes given.
void write_word_file(const uint8_t* data, size_t size);

// Splits the input at its first zero byte: the word file before it, the rest after it.
// Without a zero byte, the whole input is the word file and the rest is empty.
void split_input(const uint8_t* data, size_t size, size_t& wordFileSize, const uint8_t*& rest,
                 size_t& restSize);

#endif // _FUZZ_FOLDER_H
