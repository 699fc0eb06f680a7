// Fuzzes the file-type test: an arbitrary word file asked about an arbitrary file name.
#include "FuzzFolder.h"
#include "ModuleState.h"
#include "WordFile.h"

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const uint8_t* rest;
	size_t restSize;
	take_word_file(data, size, rest, restSize);

	// A name holds no zero byte; one that the input has ends the name there.
	BString fileName(reinterpret_cast<const char*>(rest), int32(restSize));
	// What is checked is that the answer comes without a crash or a read out of bounds,
	// which the sanitizers report; either answer is fine.
	WordFile::Handles(word_file_path().String(), fileName);
	return 0;
}
