/*
 * Exercises the zip functions in memory: ZipWrite returns an archive as a string, and the read and
 * list functions take such bytes back. The tests write a few entries and read them unchanged, with
 * a wrong password, after damage or past the size cap, and expect the ZipError that fits the
 * failure. One archive is built through libzip directly, to cover an encryption scheme other than
 * the one the writer uses.
 */
#include "engine/resources/Zip.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

namespace
{

using eng::ZipError;

// The bytes depend only on the index, so a failure repeats exactly. As 131 is odd, i * 131 alone
// would cycle through all 256 values; i / 7 shifts that cycle every seven bytes. For i = 7 the sum
// is 917 + 1 = 918, which gives 150.
std::string Sample(std::size_t size)
{
    std::string s;
    for (std::size_t i = 0; i < size; ++i)
        s += static_cast<char>((i * 131 + i / 7) % 256); // includes NUL bytes, not very compressible
    return s;
}

TEST(Zip, RoundTripsEntriesWithAndWithoutPassword)
{
    // The order matters: the first-entry read must return 12.json, and the listing must keep the
    // order of writing.
    const std::vector<eng::ZipEntry> entries{
        {"12.json", "{\"stage\":12}\n"},
        {"big.bin", Sample(10000)}, // longer than one read chunk
        {"empty.txt", ""},
    };
    // An empty password makes ZipWrite produce a plain archive; the last one contains a two-byte
    // UTF-8 character.
    for (const std::string password : {"", "m3-archive-key", "p\xC3\xA4ss"})
    {
        SCOPED_TRACE(password);
        auto archive = eng::ZipWrite(entries, password);
        ASSERT_TRUE(archive.Ok());

        auto first = eng::ZipReadFirstEntry(archive.Value(), password);
        ASSERT_TRUE(first.Ok());
        EXPECT_EQ(first.Value(), entries[0].data);
        for (const eng::ZipEntry& e : entries)
        {
            auto read = eng::ZipReadEntry(archive.Value(), e.name, password);
            ASSERT_TRUE(read.Ok()) << e.name;
            EXPECT_EQ(read.Value(), e.data);
        }
        auto names = eng::ZipListEntries(archive.Value());
        ASSERT_TRUE(names.Ok());
        EXPECT_EQ(names.Value(), (std::vector<std::string>{"12.json", "big.bin", "empty.txt"}));
        if (password.empty()) // the game always passes its password; a plain archive still opens
        {
            EXPECT_EQ(eng::ZipReadFirstEntry(archive.Value(), "any").Value(), entries[0].data);
        }
        else // really encrypted: without the password nothing opens
        {
            EXPECT_EQ(eng::ZipReadFirstEntry(archive.Value(), "").Error(), ZipError::WrongPassword);
        }
    }
}

TEST(Zip, WrongPasswordIsReportedAsSuch)
{
    auto archive = eng::ZipWrite({{"a.txt", "secret text"}}, "right");
    ASSERT_TRUE(archive.Ok());
    // One letter short and one too many catch a check that compares only part of the password.
    for (const char* attempt : {"wrong", "righ", "right!", ""})
    {
        auto read = eng::ZipReadFirstEntry(archive.Value(), attempt);
        ASSERT_FALSE(read.Ok()) << attempt;
        EXPECT_EQ(read.Error(), ZipError::WrongPassword) << attempt;
    }
}

TEST(Zip, ReadsTraditionalEncryption)
{
    // Archives made elsewhere may use the old scheme; build one with the library itself.
    const std::string text = "table row|1|2\n";
    zip_error_t error;
    zip_error_init(&error);
    // A memory buffer is the target, and ZIP_TRUNCATE starts a new archive in it instead of
    // parsing what it holds.
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // The opened archive owns the reference to out and drops it on zip_close. This extra one keeps
    // the buffer alive for reading afterwards and is released by zip_source_free below.
    zip_source_keep(out);
    // The final 0 leaves the bytes owned by text. libzip does not copy them and reads them only at
    // zip_close, so text must stay alive and unchanged until then.
    zip_source_t* data = zip_source_buffer(zip, text.data(), text.size(), 0);
    const zip_int64_t index = zip_file_add(zip, "Text.txt", data, 0);
    // Failure is reported as -1, which would turn into a huge index in the unsigned cast below.
    ASSERT_GE(index, 0);
    ASSERT_EQ(zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, "old"), 0);
    // The entry is packed and encrypted here, so the buffer has no archive to read before this
    // call. It also frees zip.
    ASSERT_EQ(zip_close(zip), 0);
    zip_stat_t st;
    ASSERT_EQ(zip_source_open(out), 0);
    ASSERT_EQ(zip_source_stat(out, &st), 0);
    // zip_source_read fills existing storage, so the string gets its full size first, taken from
    // the stat of the finished archive.
    std::string archive(static_cast<std::size_t>(st.size), '\0');
    ASSERT_EQ(zip_source_read(out, archive.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&error);

    auto read = eng::ZipReadFirstEntry(archive, "old");
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.Value(), text);
    EXPECT_EQ(eng::ZipReadFirstEntry(archive, "").Error(), ZipError::WrongPassword);
}

TEST(Zip, DamagedBytesAreDamaged)
{
    const std::string content = Sample(3000);
    for (const std::string password : {"", "key"})
    {
        SCOPED_TRACE(password);
        auto archive = eng::ZipWrite({{"d.bin", content}}, password);
        ASSERT_TRUE(archive.Ok());
        const std::string& good = archive.Value();

        std::string flipped = good;
        // XOR with a non-zero value is certain to change the byte. The headers stay intact, so the
        // archive still opens and the damage shows only when the entry is read.
        flipped[good.size() / 2] ^= 0x5A; // inside the entry data
        const std::string cases[] = {
            "",
            "this is not a zip archive at all",
            good.substr(0, good.size() / 2),
            good.substr(0, good.size() - 10), // end record cut
            flipped,
        };
        for (const std::string& bytes : cases)
        {
            auto read = eng::ZipReadFirstEntry(bytes, password);
            ASSERT_FALSE(read.Ok()) << "size " << bytes.size();
            // The password is the right one, so damage to an encrypted entry must not be mistaken
            // for WrongPassword.
            EXPECT_EQ(read.Error(), ZipError::Damaged) << "size " << bytes.size();
        }
        // A zip keeps its directory of entries at the end, so the first half cannot even be
        // listed.
        EXPECT_FALSE(eng::ZipListEntries(good.substr(0, good.size() / 2)).Ok());
    }
}

TEST(Zip, EmptyArchiveAndMissingEntryAreEmpty)
{
    auto archive = eng::ZipWrite({}, "key");
    ASSERT_TRUE(archive.Ok());
    // Empty means a valid archive without the entry asked for, as opposed to bytes that are no
    // archive, which are Damaged.
    EXPECT_EQ(eng::ZipReadFirstEntry(archive.Value(), "key").Error(), ZipError::Empty);
    auto names = eng::ZipListEntries(archive.Value());
    ASSERT_TRUE(names.Ok());
    EXPECT_TRUE(names.Value().empty());

    auto one = eng::ZipWrite({{"a.txt", "a"}}, "");
    ASSERT_TRUE(one.Ok());
    EXPECT_EQ(eng::ZipReadEntry(one.Value(), "b.txt", "").Error(), ZipError::Empty);
}

TEST(Zip, AnEntryThatUnpacksPastTheCapIsRefused)
{
    // Spaces pack to almost nothing: a small archive must not be able to fill the memory.
    const std::string atCap(eng::kMaxZipEntryBytes, ' ');
    for (const std::string password : {"", "m3-archive-key"})
    {
        // Writing has no such limit; the oversized entry is packed normally and refused only on
        // reading.
        auto archive = eng::ZipWrite({{"big.txt", atCap + " "}, {"ok.txt", atCap}}, password);
        ASSERT_TRUE(archive.Ok());
        // The archive takes less than a hundredth of the unpacked size, so its own length gives no
        // hint of the problem.
        EXPECT_LT(archive.Value().size(), atCap.size() / 100);
        EXPECT_EQ(eng::ZipReadFirstEntry(archive.Value(), password).Error(), ZipError::TooLarge);
        // The cap applies to one entry at a time: the two together exceed it, and the refused
        // big.txt does not stop ok.txt from being read.
        auto ok = eng::ZipReadEntry(archive.Value(), "ok.txt", password);
        ASSERT_TRUE(ok.Ok());
        EXPECT_EQ(ok.Value().size(), atCap.size());
    }
}

TEST(Zip, RefusesEntriesItCannotWrite)
{
    EXPECT_EQ(eng::ZipWrite({{"", "no name"}}, "").Error(), ZipError::WriteFailed);
    // Entries are looked up by name, so a repeated name would be ambiguous; the whole write fails,
    // not just the second entry.
    EXPECT_EQ(eng::ZipWrite({{"same", "1"}, {"same", "2"}}, "").Error(), ZipError::WriteFailed);
    // The length 4 keeps the NUL inside the view. libzip takes passwords as C strings, so this one
    // would end after ab and the archive would be locked with a shorter password than the caller
    // gave.
    EXPECT_EQ(eng::ZipWrite({{"a", "1"}}, std::string_view("ab\0c", 4)).Error(), ZipError::WriteFailed);
}

} // namespace
