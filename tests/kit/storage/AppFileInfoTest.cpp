// Reading an image's metadata record back from its ELF file, and refusing damaged files.
#include <storage/AppFileInfo.h>
#include <storage/File.h>
#include <support/MallocIO.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// This test program declares a record of its own, so its own file is a real image holding one.
DECLARE_APPLICATION_METADATA("application/x-vnd.Quillet-KitTests", "application/x-vnd.Example-test",
                             B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY, 3, 1, 4, "KitTests 3.1.4",
                             "KitTests 3.1.4, the long version text");

namespace {

// A small ELF file of either class and byte order: a null section, the section names, and
// one section holding the given bytes.
class ElfBuilder
{
public:
	ElfBuilder(bool is64, bool bigEndian) : fIs64(is64), fBigEndian(bigEndian) {}

	// Lays out the header, the names, the payload, padding and a table of three section entries.
	// For a 64-bit file with the name ".quillet.other" and 100 bytes of payload, the names take 11
	// + 14 + 1 = 26 bytes from 64, the payload starts at 90 and ends at 190, and the table starts
	// at 192.
	std::string Build(const std::string& payload, const std::string& sectionName,
	                  uint32 sectionType = SHT_PROGBITS) const
	{
		const size_t headerSize = fIs64 ? 64 : 52;
		const size_t entrySize = fIs64 ? 64 : 40;
		// The explicit length keeps the NULs inside the literal. The table's own name therefore
		// starts at 1 and sectionName at 11, the two name offsets passed to Section below.
		std::string names = std::string("\0.shstrtab\0", 11) + sectionName + '\0';
		size_t namesOffset = headerSize;
		size_t payloadOffset = namesOffset + names.size();
		// Rounds up to a multiple of 8, the alignment of a 64-bit section entry.
		size_t tableOffset = (payloadOffset + payload.size() + 7) / 8 * 8;
		// Filled with zeros, so header fields not set below are zero and entry 0 is already the
		// null section that ELF requires.
		std::string file(tableOffset + 3 * entrySize, '\0');

		memcpy(&file[0], ELFMAG, SELFMAG);
		file[EI_CLASS] = fIs64 ? ELFCLASS64 : ELFCLASS32;
		file[EI_DATA] = fBigEndian ? ELFDATA2MSB : ELFDATA2LSB;
		file[EI_VERSION] = EV_CURRENT;
		Put(file, 16, 2, ET_DYN);
		Put(file, 20, 4, EV_CURRENT);
		int word = fIs64 ? 8 : 4;
		// The file offset of the section table, which sits at another place and has another width
		// in each class.
		Put(file, fIs64 ? 0x28 : 0x20, word, tableOffset);
		// From here the two classes have the same run of 2-byte fields: header size, then at +6
		// the entry size, at +8 the number of sections and at +10 the index of the names section.
		size_t sizes = fIs64 ? 0x34 : 0x28;
		Put(file, sizes, 2, headerSize);
		Put(file, sizes + 6, 2, entrySize);
		Put(file, sizes + 8, 2, 3);
		Put(file, sizes + 10, 2, 1);

		file.replace(namesOffset, names.size(), names);
		file.replace(payloadOffset, payload.size(), payload);
		Section(file, tableOffset + entrySize, 1, SHT_STRTAB, namesOffset, names.size());
		Section(file, tableOffset + 2 * entrySize, 11, sectionType, payloadOffset, payload.size());
		return file;
	}

	// Offsets of header fields, for the corruption cases.
	size_t SectionTableField() const { return fIs64 ? 0x28 : 0x20; }
	// The number of sections follows 2 bytes later and the names index 4 bytes later; the
	// corruption cases count on that.
	size_t EntrySizeField() const { return fIs64 ? 0x3a : 0x2e; }
	// Index 1 is the names section and 2 the payload. The table's offset is read back from the
	// file, so call this before damaging that field.
	size_t SectionEntry(const std::string& file, int index) const
	{
		return Get(file, SectionTableField(), fIs64 ? 8 : 4) + index * (fIs64 ? 64 : 40);
	}
	// Relative to the start of a section entry, as is SizeField.
	size_t OffsetField() const { return fIs64 ? 24 : 16; }
	size_t SizeField() const { return fIs64 ? 32 : 20; }
	int Word() const { return fIs64 ? 8 : 4; }

	// Writes the value byte by byte in the file's order, whatever the host's order is. With width
	// 2, 0x0123 becomes 01 23 in a big-endian file and 23 01 in a little-endian one. Higher bits
	// that do not fit the width are dropped.
	void Put(std::string& file, size_t offset, int width, uint64 value) const
	{
		for (int i = 0; i < width; i++) {
			int shift = 8 * (fBigEndian ? width - 1 - i : i);
			file[offset + i] = char((value >> shift) & 0xff);
		}
	}

	// The reverse of Put: it goes from the most significant byte down, which is the first byte in
	// a big-endian file and the last in a little-endian one.
	uint64 Get(const std::string& file, size_t offset, int width) const
	{
		uint64 value = 0;
		for (int i = 0; i < width; i++) {
			int index = fBigEndian ? i : width - 1 - i;
			// Without the cast to uint8 a byte above 0x7f could be sign-extended and spoil the
			// bits already gathered.
			value = (value << 8) | uint8(file[offset + index]);
		}
		return value;
	}

private:
	// Name and type take 4 bytes in both classes, while offset and size take a word. The other
	// fields of the entry stay zero from Build.
	void Section(std::string& file, size_t at, uint32 name, uint32 type, uint64 offset,
	             uint64 size) const
	{
		Put(file, at, 4, name);
		Put(file, at + 4, 4, type);
		Put(file, at + OffsetField(), Word(), offset);
		Put(file, at + SizeField(), Word(), size);
	}

	bool fIs64;
	bool fBigEndian;
};

// A record of the current format; a type and flags are stated when given.
std::string
record(const char* signature = "application/x-vnd.Example", uint32 major = 1,
       const char* type = nullptr, const uint32* flags = nullptr)
{
	image_metadata metadata = {{'Q', 'I', 'M', 'G', 'M', 'E', 'T', 'A'},
	                           IMAGE_METADATA_VERSION,
	                           IMAGE_METADATA_SIZE,
	                           "",
	                           {major, 2, 3, 0, 0, "short", "long"},
	                           0,
	                           0,
	                           ""};
	// Copies at most one byte less than the field holds; the last byte is zero from the
	// initializer, so a long signature is cut but still ends in a NUL.
	strncpy(metadata.signature, signature, sizeof(metadata.signature) - 1);
	if (type != nullptr) {
		// The bit and the value are set together, since a value without its bit makes the record
		// invalid, as the corruption cases show.
		metadata.statedFields |= IMAGE_METADATA_HAS_TYPE;
		strncpy(metadata.type, type, sizeof(metadata.type) - 1);
	}
	// Flags come by pointer because zero is a valid value to state; only a null pointer means that
	// none are stated.
	if (flags != nullptr) {
		metadata.statedFields |= IMAGE_METADATA_HAS_APP_FLAGS;
		metadata.appFlags = *flags;
	}
	// The length is given because the record contains NULs. These are the struct's bytes in the
	// host's order: the builder's byte order affects the ELF fields, not the record.
	return std::string(reinterpret_cast<const char*>(&metadata), sizeof(metadata));
}

// The same record as the first format wrote it: version 1, and nothing after the long text.
std::string
first_format_record()
{
	std::string bytes = record("s").substr(0, IMAGE_METADATA_V1_SIZE);
	// The version starts at byte 8 and the record size at byte 12, low byte first. Both must
	// change along with the cut, or the record would contradict its own length.
	bytes[8] = char(IMAGE_METADATA_V1);
	bytes[12] = char(IMAGE_METADATA_V1_SIZE & 0xff);
	bytes[13] = char(IMAGE_METADATA_V1_SIZE >> 8);
	return bytes;
}

// Returns the status of SetTo. The stream ends with this function, so what callers ask of info
// afterwards must come from what SetTo has already read.
status_t
read_from(const std::string& bytes, BAppFileInfo& info)
{
	BMallocIO stream;
	stream.WriteAt(0, bytes.data(), bytes.size());
	return info.SetTo(&stream);
}

TEST(AppFileInfoTest, ReadsTheRecordFromEveryClassAndByteOrder)
{
	for (bool is64 : {false, true}) {
		for (bool bigEndian : {false, true}) {
			SCOPED_TRACE(std::string(is64 ? "64" : "32") + (bigEndian ? " big" : " little"));
			ElfBuilder builder(is64, bigEndian);
			BAppFileInfo info;
			ASSERT_EQ(read_from(builder.Build(record(), IMAGE_METADATA_SECTION), info), B_OK);
			EXPECT_EQ(info.InitCheck(), B_OK);
			char signature[IMAGE_SIGNATURE_LENGTH];
			ASSERT_EQ(info.GetSignature(signature), B_OK);
			EXPECT_STREQ(signature, "application/x-vnd.Example");
			version_info version;
			ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
			EXPECT_EQ(version.major, 1u);
			EXPECT_EQ(version.middle, 2u);
			EXPECT_EQ(version.minor, 3u);
			EXPECT_STREQ(version.short_info, "short");
			EXPECT_STREQ(version.long_info, "long");
			// The record holds one version, which is the application's; asking for the system kind
			// finds nothing.
			EXPECT_EQ(info.GetVersionInfo(&version, B_SYSTEM_VERSION_KIND), B_ENTRY_NOT_FOUND);
		}
	}
}

TEST(AppFileInfoTest, ReadsARealImageDeclaredWithTheMacro)
{
	// On Linux this path leads to the program that is running, so the file read is the one holding
	// the record declared at the top.
	BFile file("/proc/self/exe", B_READ_ONLY);
	ASSERT_EQ(file.InitCheck(), B_OK);
	BAppFileInfo info(&file);
	ASSERT_EQ(info.InitCheck(), B_OK);
	char signature[IMAGE_SIGNATURE_LENGTH];
	ASSERT_EQ(info.GetSignature(signature), B_OK);
	EXPECT_STREQ(signature, "application/x-vnd.Quillet-KitTests");
	version_info version;
	ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
	EXPECT_EQ(version.major, 3u);
	EXPECT_EQ(version.middle, 1u);
	EXPECT_EQ(version.minor, 4u);
	EXPECT_STREQ(version.long_info, "KitTests 3.1.4, the long version text");
	char type[IMAGE_TYPE_LENGTH];
	ASSERT_EQ(info.GetType(type), B_OK);
	EXPECT_STREQ(type, "application/x-vnd.Example-test");
	uint32 flags = 0;
	ASSERT_EQ(info.GetAppFlags(&flags), B_OK);
	EXPECT_EQ(flags, uint32(B_EXCLUSIVE_LAUNCH | B_ARGV_ONLY));
	// The mask separates the launch mode from the other flags, so B_ARGV_ONLY drops out.
	EXPECT_EQ(flags & B_LAUNCH_MASK, uint32(B_EXCLUSIVE_LAUNCH));
}

TEST(AppFileInfoTest, TheFileTypeAndFlagsAreReadOnlyWhenStated)
{
	const uint32 multiple = B_MULTIPLE_LAUNCH;
	const uint32 none = B_SINGLE_LAUNCH;
	const uint32 background = B_EXCLUSIVE_LAUNCH | B_BACKGROUND_APP;
	struct Row
	{
		const char* name;
		std::string bytes;
		// The type and flags of a row are compared only when their status is B_OK; otherwise the
		// buffers must keep their starting values.
		status_t typeStatus;
		const char* type;
		status_t flagsStatus;
		uint32 flags;
	};
	const Row rows[] = {
	        {"type and flags", record("s", 1, "application/x-vnd.Be-elfexecutable", &multiple),
	         B_OK, "application/x-vnd.Be-elfexecutable", B_OK, B_MULTIPLE_LAUNCH},
	        // Single launch is zero, and stated all the same.
	        {"zero flags", record("s", 1, "text/plain", &none), B_OK, "text/plain", B_OK, 0},
	        {"flags only", record("s", 1, nullptr, &background), B_ENTRY_NOT_FOUND, "", B_OK,
	         B_EXCLUSIVE_LAUNCH | B_BACKGROUND_APP},
	        {"a type only", record("s", 1, "text/x-long", nullptr), B_OK, "text/x-long",
	         B_ENTRY_NOT_FOUND, 0},
	        {"an add-on's record", record("s"), B_ENTRY_NOT_FOUND, "", B_ENTRY_NOT_FOUND, 0},
	        {"the first format", first_format_record(), B_ENTRY_NOT_FOUND, "", B_ENTRY_NOT_FOUND,
	         0},
	};
	for (const Row& row : rows) {
		SCOPED_TRACE(row.name);
		BAppFileInfo info;
		ASSERT_EQ(read_from(ElfBuilder(true, false).Build(row.bytes, IMAGE_METADATA_SECTION), info),
		          B_OK);
		// Signature and version are checked for each row, as they do not depend on what is stated
		// and are present in the first format too.
		char signature[IMAGE_SIGNATURE_LENGTH];
		ASSERT_EQ(info.GetSignature(signature), B_OK);
		EXPECT_STREQ(signature, "s");
		version_info version;
		ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
		EXPECT_STREQ(version.long_info, "long");

		// What is not found leaves the caller's buffer as it was.
		char type[IMAGE_TYPE_LENGTH] = "untouched";
		EXPECT_EQ(info.GetType(type), row.typeStatus);
		EXPECT_STREQ(type, row.typeStatus == B_OK ? row.type : "untouched");
		// None of the rows states this value, so a write to the variable would show.
		uint32 flags = 0xdead;
		EXPECT_EQ(info.GetAppFlags(&flags), row.flagsStatus);
		EXPECT_EQ(flags, row.flagsStatus == B_OK ? row.flags : 0xdeadu);
		// A null buffer is an error of its own, reported even in the rows where the field is not
		// stated.
		EXPECT_EQ(info.GetType(nullptr), B_BAD_VALUE);
		EXPECT_EQ(info.GetAppFlags(nullptr), B_BAD_VALUE);
	}
}

TEST(AppFileInfoTest, AnImageWithoutARecordIsNotFound)
{
	// The kit's own library declares none.
	Dl_info where;
	// dladdr names the file that a loaded function came from, which finds the library without a
	// fixed path.
	ASSERT_NE(dladdr(reinterpret_cast<void*>(&strerror_status), &where), 0);
	BFile file(where.dli_fname, B_READ_ONLY);
	BAppFileInfo info(&file);
	EXPECT_EQ(info.InitCheck(), B_ENTRY_NOT_FOUND) << where.dli_fname;
	char signature[IMAGE_SIGNATURE_LENGTH];
	// After a failed SetTo the getters return the same status as InitCheck.
	EXPECT_EQ(info.GetSignature(signature), B_ENTRY_NOT_FOUND);
}

TEST(AppFileInfoTest, NoFileOrNoImage)
{
	BAppFileInfo unset;
	char signature[IMAGE_SIGNATURE_LENGTH];
	EXPECT_EQ(unset.InitCheck(), B_NO_INIT);
	EXPECT_EQ(unset.GetSignature(signature), B_NO_INIT);
	// The cast chooses the overload for files, since SetTo also accepts a stream.
	EXPECT_EQ(unset.SetTo(static_cast<BFile*>(nullptr)), B_BAD_VALUE);
	BFile missing("/nonexistent/image", B_READ_ONLY);
	// The object exists but its file could not be opened, which counts as a bad argument and not
	// as bad data.
	EXPECT_EQ(unset.SetTo(&missing), B_BAD_VALUE);

	BAppFileInfo info;
	EXPECT_EQ(read_from("", info), B_BAD_DATA);
	EXPECT_EQ(read_from("#!/bin/sh\necho not an image\n", info), B_BAD_DATA);
	EXPECT_EQ(info.GetSignature(signature), B_BAD_DATA);
	// The null buffer is reported ahead of the stored B_BAD_DATA.
	EXPECT_EQ(info.GetSignature(nullptr), B_BAD_VALUE);
	char type[IMAGE_TYPE_LENGTH];
	uint32 flags;
	EXPECT_EQ(info.GetType(type), B_BAD_DATA);
	EXPECT_EQ(info.GetAppFlags(&flags), B_BAD_DATA);
	// The failed SetTo calls above replaced B_NO_INIT by B_BAD_VALUE in this object, so a fresh
	// one is needed to check the initial state below.
	EXPECT_EQ(unset.GetType(type), B_BAD_VALUE);
	BAppFileInfo never;
	EXPECT_EQ(never.GetType(type), B_NO_INIT);
	EXPECT_EQ(never.GetAppFlags(&flags), B_NO_INIT);
}

// Taken from the struct, so the cases that use these two offsets follow a change in its layout.
const size_t STATED_OFFSET = offsetof(image_metadata, statedFields);
const size_t TYPE_OFFSET = offsetof(image_metadata, type);
// Must not be zero: the case that clears the bit for flags relies on a value being left behind
// without its bit.
const uint32 DAMAGED_FLAGS = B_MULTIPLE_LAUNCH;

struct Corruption
{
	const char* name;
	// Edits a well-formed file in place. The builder comes along because the place, width and byte
	// order of ELF fields depend on it.
	std::function<void(const ElfBuilder&, std::string&)> damage;
	// Damaged structures give B_BAD_DATA. B_ENTRY_NOT_FOUND is for files in which no section can
	// be recognised as the record's.
	status_t expected;
};

// Finding the magic gives the start of the record, and the numbers added to it are offsets within
// the record: 8 for the version, 12 for the size, 16 for the signature and 356 for the long text.
// Changes to ELF fields go through Put so that they suit both builders.
const Corruption CORRUPTIONS[] = {
        {"another magic", [](const ElfBuilder&, std::string& f) { f[f.find("QIMGMETA")] = 'X'; },
         B_BAD_DATA},
        {"another format version",
         [](const ElfBuilder&, std::string& f) { f[f.find("QIMGMETA") + 8] = 3; }, B_BAD_DATA},
        {"another record size",
         [](const ElfBuilder&, std::string& f) { f[f.find("QIMGMETA") + 12] = 1; }, B_BAD_DATA},
        {"a signature without its NUL",
         [](const ElfBuilder&, std::string& f) {
	         // Fills the whole field and keeps its length, so nothing after it moves and the
	         // missing NUL is the only damage.
	         f.replace(f.find("QIMGMETA") + 16, IMAGE_SIGNATURE_LENGTH,
	                   std::string(IMAGE_SIGNATURE_LENGTH, 'a'));
         },
         B_BAD_DATA},
        {"a long text without its NUL",
         [](const ElfBuilder&, std::string& f) {
	         f.replace(f.find("QIMGMETA") + 356, IMAGE_LONG_INFO_LENGTH,
	                   std::string(IMAGE_LONG_INFO_LENGTH, 'a'));
         },
         B_BAD_DATA},
        {"the first format's version at the current size",
         [](const ElfBuilder&, std::string& f) { f[f.find("QIMGMETA") + 8] = IMAGE_METADATA_V1; },
         B_BAD_DATA},
        {"the first format's size in a section of the current size",
         [](const ElfBuilder&, std::string& f) {
	         // Version and size are changed together so that they agree with each other; only the
	         // size of the section, still the current one, contradicts them.
	         size_t at = f.find("QIMGMETA");
	         f[at + 8] = IMAGE_METADATA_V1;
	         f[at + 12] = char(IMAGE_METADATA_V1_SIZE & 0xff);
	         f[at + 13] = char(IMAGE_METADATA_V1_SIZE >> 8);
         },
         B_BAD_DATA},
        {"the current format in a section of the first format's size",
         [](const ElfBuilder& b, std::string& f) {
	         // Entry 2 is the record's section. Only its stated size shrinks; the bytes stay in
	         // the file and still claim the current format.
	         b.Put(f, b.SectionEntry(f, 2) + b.SizeField(), b.Word(), IMAGE_METADATA_V1_SIZE);
         },
         B_BAD_DATA},
        {"a file type without its NUL",
         [](const ElfBuilder&, std::string& f) {
	         f.replace(f.find("QIMGMETA") + TYPE_OFFSET, IMAGE_TYPE_LENGTH,
	                   std::string(IMAGE_TYPE_LENGTH, 'a'));
         },
         B_BAD_DATA},
        {"a stated file type that is empty",
         [](const ElfBuilder&, std::string& f) { f[f.find("QIMGMETA") + TYPE_OFFSET] = '\0'; },
         B_BAD_DATA},
        {"a file type that is not stated",
         [](const ElfBuilder&, std::string& f) {
	         // Overwrites the low byte of the bits, which drops the one for the type while the
	         // type's text stays in place.
	         f[f.find("QIMGMETA") + STATED_OFFSET] = IMAGE_METADATA_HAS_APP_FLAGS;
         },
         B_BAD_DATA},
        {"flags that are not stated",
         [](const ElfBuilder&, std::string& f) {
	         // The mirror case: the type keeps its bit, and the non-zero flags lose theirs.
	         f[f.find("QIMGMETA") + STATED_OFFSET] = IMAGE_METADATA_HAS_TYPE;
         },
         B_BAD_DATA},
        {"a stated field of no known kind",
         [](const ElfBuilder&, std::string& f) { f[f.find("QIMGMETA") + STATED_OFFSET + 3] = 1; },
         B_BAD_DATA},
        {"a section shorter than the record",
         [](const ElfBuilder& b, std::string& f) {
	         // One byte short, the closest a section can come to holding the record.
	         b.Put(f, b.SectionEntry(f, 2) + b.SizeField(), b.Word(), IMAGE_METADATA_SIZE - 1);
         },
         B_BAD_DATA},
        {"a section that runs past the file",
         [](const ElfBuilder& b, std::string& f) {
	         // Leaves 10 bytes between the section's start and the end of the file, far fewer than
	         // its size.
	         b.Put(f, b.SectionEntry(f, 2) + b.OffsetField(), b.Word(), f.size() - 10);
         },
         B_BAD_DATA},
        {"a section offset that wraps around",
         [](const ElfBuilder& b, std::string& f) {
	         // In a 64-bit file, adding the section's size to this offset overflows: with a size
	         // of 400 the sum would be 299, which looks as if it were inside the file. A 32-bit
	         // field keeps the low four bytes, an offset far past the end.
	         b.Put(f, b.SectionEntry(f, 2) + b.OffsetField(), b.Word(), ~uint64(0) - 100);
         },
         B_BAD_DATA},
        {"a section table past the file",
         [](const ElfBuilder& b, std::string& f) {
	         b.Put(f, b.SectionTableField(), b.Word(), f.size() + 1000);
         },
         B_BAD_DATA},
        {"section entries too small",
         [](const ElfBuilder& b, std::string& f) { b.Put(f, b.EntrySizeField(), 2, 10); },
         B_BAD_DATA},
        {"more sections than the file holds",
         [](const ElfBuilder& b, std::string& f) { b.Put(f, b.EntrySizeField() + 2, 2, 0xfff0); },
         B_BAD_DATA},
        {"a names index past the sections",
         [](const ElfBuilder& b, std::string& f) { b.Put(f, b.EntrySizeField() + 4, 2, 7); },
         B_BAD_DATA},
        {"names in a section that holds no names",
         [](const ElfBuilder& b, std::string& f) { b.Put(f, b.EntrySizeField() + 4, 2, 2); },
         B_BAD_DATA},
        {"a name outside the names section",
         [](const ElfBuilder& b, std::string& f) { b.Put(f, b.SectionEntry(f, 2), 4, 100000); },
         B_ENTRY_NOT_FOUND},
        {"no section table at all",
         [](const ElfBuilder& b, std::string& f) { b.Put(f, b.SectionTableField(), b.Word(), 0); },
         B_ENTRY_NOT_FOUND},
        {"an unknown class", [](const ElfBuilder&, std::string& f) { f[EI_CLASS] = 9; },
         B_BAD_DATA},
};

TEST(AppFileInfoTest, DamagedImagesAreRefused)
{
	for (bool is64 : {false, true}) {
		// Pairs 32-bit with big-endian and 64-bit with little-endian, so two passes cover both
		// classes and both byte orders.
		ElfBuilder builder(is64, !is64);
		for (const Corruption& corruption : CORRUPTIONS) {
			// Built anew for each case, because the damage is done in place. Type and flags are
			// both stated, since several cases need them there to be damaged.
			std::string file = builder.Build(
			        record("application/x-vnd.Example", 1, "application/x-test", &DAMAGED_FLAGS),
			        IMAGE_METADATA_SECTION);
			corruption.damage(builder, file);
			BAppFileInfo info;
			EXPECT_EQ(read_from(file, info), corruption.expected)
			        << corruption.name << (is64 ? " (64-bit)" : " (32-bit)");
			char signature[IMAGE_SIGNATURE_LENGTH];
			// The getter must give the reason for the refusal, not the B_NO_INIT of an object
			// never set.
			EXPECT_EQ(info.GetSignature(signature), corruption.expected) << corruption.name;
		}
	}
}

TEST(AppFileInfoTest, ASectionOfAnotherNameOrKindIsNotTheRecord)
{
	ElfBuilder builder(true, false);
	BAppFileInfo info;
	EXPECT_EQ(read_from(builder.Build(record(), ".quillet.other"), info), B_ENTRY_NOT_FOUND);
	EXPECT_EQ(read_from(builder.Build(record(), ".quillet.metadata.x"), info), B_ENTRY_NOT_FOUND);
	// A section of type SHT_NOBITS has no bytes in the file. With the right name it is therefore a
	// damaged record, not a missing one.
	EXPECT_EQ(read_from(builder.Build(record(), IMAGE_METADATA_SECTION, SHT_NOBITS), info),
	          B_BAD_DATA);
}

TEST(AppFileInfoTest, EveryTruncationIsAnError)
{
	ElfBuilder builder(true, false);
	std::string whole = builder.Build(record(), IMAGE_METADATA_SECTION);
	// The section table is the last thing in the file, so even a cut of one byte shortens the
	// record's own entry. Which error results depends on the cut, so only success is ruled out.
	for (size_t length = 0; length < whole.size(); length++) {
		BAppFileInfo info;
		EXPECT_NE(read_from(whole.substr(0, length), info), B_OK) << "cut at " << length;
	}
}

} // namespace
