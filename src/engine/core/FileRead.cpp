/*
 * Reads a regular file into a string under a byte limit and returns failures as error values. Type
 * and size are checked on the open descriptor, so they describe the very file that is then read,
 * even if the path changes meanwhile. Reading goes on in chunks until end of file, with the limit
 * checked again before each append.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace eng
{

namespace
{

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete; // closes exactly once
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Result<std::string, FileReadError> ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    using Out = Result<std::string, FileReadError>;
    // Non-blocking, so that opening a FIFO without a writer returns at once; the type is checked before any read.
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
    if (fd.Get() < 0)
        return Out::Fail(errno == ENOENT || errno == ENOTDIR ? FileReadError::Missing : FileReadError::Unreadable);
    struct stat st
    {
    };
    if (::fstat(fd.Get(), &st) != 0) return Out::Fail(FileReadError::Unreadable);
    if (!S_ISREG(st.st_mode)) return Out::Fail(FileReadError::NotAFile);
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) return Out::Fail(FileReadError::TooLarge);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;)
    {
        const ::ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0)
        {
            // A signal arrived before any data was read; nothing is lost by trying again.
            if (errno == EINTR) continue;
            return Out::Fail(FileReadError::Unreadable);
        }
        if (n == 0) break;
        // The file may have grown since it was measured.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) return Out::Fail(FileReadError::TooLarge);
        // The held size never exceeds maxBytes, so the subtraction above cannot wrap: with a limit
        // of 100 and 90 held, 11 more are refused.
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

std::string_view FileReadErrorText(FileReadError error)
{
    switch (error)
    {
    case FileReadError::Missing:
        return "missing";
    case FileReadError::NotAFile:
        return "not a regular file";
    case FileReadError::TooLarge:
        return "too large";
    case FileReadError::Unreadable:
        return "cannot be read";
    }
    // Reached only by a value outside the enumeration.
    return "cannot be read";
}

} // namespace eng
