/*
 * Reads and writes zip archives held entirely in memory, through libzip. The reading functions
 * open a Reader over the caller's bytes and must check Get() before they use it, because Count and
 * ReadIndex pass the handle on unchecked. Entry bytes then come out through ReadIndex, which
 * applies the password and the size cap. ZipWrite goes the other way: it adds the entries to an
 * archive over a growable buffer, closes it so that libzip produces the bytes, and copies them out
 * with ReadSource. No state outlives a call.
 */
#include "engine/resources/Zip.h"

#include <zip.h>

#include <array>

namespace eng
{

namespace
{

using Bytes = Result<std::string, ZipError>;

// An empty archive is only its end record: no entry, no central directory.
constexpr std::string_view kEmptyArchive{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};

ZipError FromLibzip(int code)
{
    // An encrypted entry opened without a password counts as a wrong one; every other libzip code
    // becomes Damaged.
    if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD) return ZipError::WrongPassword;
    return ZipError::Damaged;
}

// A read-only archive over a borrowed buffer; closes itself.
class Reader
{
public:
    // Borrows the bytes without copying them, so the archive buffer must outlive the Reader. On
    // failure the handle stays null and Error() tells why.
    explicit Reader(std::string_view archive)
    {
        zip_error_t error;
        zip_error_init(&error);
        // A zero-length buffer would open as an empty archive, but it is a truncated file.
        if (archive.empty())
        {
            m_error = ZipError::Damaged;
            return;
        }
        zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
        if (source != nullptr) m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (m_zip == nullptr)
        {
            // libzip takes over the source only when the open succeeds; after a failure it is
            // still ours to free.
            if (source != nullptr) zip_source_free(source);
            m_error = FromLibzip(zip_error_code_zip(&error));
        }
        zip_error_fini(&error);
    }
    ~Reader()
    {
        // Discard closes without writing anything back and also frees the source that the archive
        // took over.
        if (m_zip != nullptr) zip_discard(m_zip);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    [[nodiscard]] zip_t* Get() const { return m_zip; }
    [[nodiscard]] ZipError Error() const { return m_error; }
    [[nodiscard]] zip_int64_t Count() const { return zip_get_num_entries(m_zip, 0); }

    [[nodiscard]] Bytes ReadIndex(zip_uint64_t index, std::string_view password) const
    {
        // The library takes a C string; a password with a NUL byte in it cannot be the one the archive was made with.
        const std::string pw(password);
        if (pw.find('\0') != std::string::npos) return Bytes::Fail(ZipError::WrongPassword);
        // The stored size is checked before the entry is opened, so a refusal leaves nothing open.
        zip_stat_t st;
        zip_stat_init(&st);
        // When the size is not known here the entry is still opened, and the cap in the read loop
        // decides.
        if (zip_stat_index(m_zip, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0 && st.size > kMaxZipEntryBytes)
            return Bytes::Fail(ZipError::TooLarge);
        zip_file_t* file =
            pw.empty() ? zip_fopen_index(m_zip, index, 0) : zip_fopen_index_encrypted(m_zip, index, 0, pw.c_str());
        if (file == nullptr) return Bytes::Fail(FromLibzip(zip_error_code_zip(zip_get_error(m_zip))));
        std::string data;
        std::array<char, 2048> chunk{};
        for (;;)
        {
            const zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
            if (n < 0)
            {
                // The error belongs to the open file, so it is fetched before zip_fclose frees it.
                const ZipError error = FromLibzip(zip_error_code_zip(zip_file_get_error(file)));
                zip_fclose(file);
                return Bytes::Fail(error);
            }
            if (n == 0) break;
            // The stored size may lie: the cap holds for what actually comes out.
            if (static_cast<std::size_t>(n) > kMaxZipEntryBytes - data.size())
            {
                zip_fclose(file);
                return Bytes::Fail(ZipError::TooLarge);
            }
            // The size never passes the cap, so the subtraction above cannot wrap. An entry of
            // exactly 16777216 bytes fits as 8192 full chunks; one byte more finds 0 left and is
            // refused.
            data.append(chunk.data(), static_cast<std::size_t>(n));
        }
        // zip_fclose returns a libzip error code itself, so the code is mapped directly.
        if (const int rc = zip_fclose(file); rc != 0) return Bytes::Fail(FromLibzip(rc));
        return data;
    }

private:
    zip_t* m_zip = nullptr;
    ZipError m_error = ZipError::Damaged;
};

// Copies the whole content of a written buffer source.
Bytes ReadSource(zip_source_t* source)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(source) < 0) return Bytes::Fail(ZipError::WriteFailed);
    std::string data;
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0)
    {
        data.resize(static_cast<std::size_t>(st.size));
        const zip_int64_t n = zip_source_read(source, data.data(), st.size);
        // A short read drops everything, so a partial archive is never returned. Empty data means
        // failure below, since even an archive without entries has 22 bytes.
        if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) data.clear();
    }
    zip_source_close(source);
    if (data.empty()) return Bytes::Fail(ZipError::WriteFailed);
    return data;
}

} // namespace

Result<std::string, ZipError> ZipReadFirstEntry(std::string_view archive, std::string_view password)
{
    Reader reader(archive);
    if (reader.Get() == nullptr) return Bytes::Fail(reader.Error());
    if (reader.Count() <= 0) return Bytes::Fail(ZipError::Empty);
    return reader.ReadIndex(0, password);
}

Result<std::string, ZipError> ZipReadEntry(std::string_view archive, std::string_view name, std::string_view password)
{
    Reader reader(archive);
    if (reader.Get() == nullptr) return Bytes::Fail(reader.Error());
    // The temporary string supplies the terminating NUL that a string_view lacks, and lives until
    // the call returns.
    const zip_int64_t index = zip_name_locate(reader.Get(), std::string(name).c_str(), 0);
    if (index < 0) return Bytes::Fail(ZipError::Empty);
    return reader.ReadIndex(static_cast<zip_uint64_t>(index), password);
}

Result<std::vector<std::string>, ZipError> ZipListEntries(std::string_view archive)
{
    using Names = Result<std::vector<std::string>, ZipError>;
    Reader reader(archive);
    if (reader.Get() == nullptr) return Names::Fail(reader.Error());
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < reader.Count(); ++i)
    {
        const char* name = zip_get_name(reader.Get(), static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr) return Names::Fail(ZipError::Damaged);
        names.emplace_back(name);
    }
    return names;
}

Result<std::string, ZipError> ZipWrite(const std::vector<ZipEntry>& entries, std::string_view password)
{
    // Comes before the password check, so an empty list succeeds with any password.
    if (entries.empty()) return std::string(kEmptyArchive);
    const std::string pw(password);
    if (pw.find('\0') != std::string::npos) return Bytes::Fail(ZipError::WriteFailed); // would be cut short

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = out != nullptr ? zip_open_from_source(out, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (zip == nullptr)
    {
        if (out != nullptr) zip_source_free(out);
        return Bytes::Fail(ZipError::WriteFailed);
    }
    zip_source_keep(out); // the bytes are read back after the archive is closed

    bool ok = true;
    for (const ZipEntry& entry : entries)
    {
        // The entry data outlives zip_close, so the sources borrow it.
        zip_source_t* data = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
        // Without an overwrite flag libzip refuses a name that is already present, so a duplicate
        // fails the whole write, as an empty name does.
        const zip_int64_t index = (data != nullptr && !entry.name.empty())
                                      ? zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8)
                                      : -1;
        if (index < 0)
        {
            // The archive owns the data source only after a successful add. If encryption fails
            // later, zip_discard frees it instead.
            if (data != nullptr) zip_source_free(data);
            ok = false;
            break;
        }
        if (!pw.empty() &&
            zip_file_set_encryption(zip, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, pw.c_str()) != 0)
        {
            ok = false;
            break;
        }
    }
    if (!ok || zip_close(zip) != 0)
    {
        // A failed zip_close leaves the archive open, so it needs discarding just like one that
        // was never closed.
        zip_discard(zip);
        zip_source_free(out);
        return Bytes::Fail(ZipError::WriteFailed);
    }
    Bytes bytes = ReadSource(out);
    // Gives back the reference taken by zip_source_keep; the closed archive has already dropped
    // its own.
    zip_source_free(out);
    return bytes;
}

} // namespace eng
