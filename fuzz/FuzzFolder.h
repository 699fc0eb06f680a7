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

// Splits the input at its first zero byte, makes what comes before it the module's word
// file and gives what follows it. Without a zero byte, the whole input is the word file and
// the rest is empty.
void take_word_file(const uint8_t* data, size_t size, const uint8_t*& rest, size_t& restSize);

#endif // _FUZZ_FOLDER_H
