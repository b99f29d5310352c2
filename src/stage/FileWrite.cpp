/*
 * Replaces a file in one step: the bytes go to a sibling with .tmp appended, which is then renamed
 * over the target.
 */
#include "stage/FileWrite.h"

#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace m3
{

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A failure here is not tested: without the folder the open below fails and is reported there.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error still shows in the test below.
        out.close();
        if (!out)
        {
            fs::remove(temp, ec);
            eng::LogWarn("FileWrite", "cannot write " + file.string());
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec)
    {
        fs::remove(temp, ec);
        eng::LogWarn("FileWrite", "cannot write " + file.string());
        return false;
    }
    return true;
}

} // namespace m3
