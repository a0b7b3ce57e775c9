#include "engine/Files/WholeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::files
{
namespace
{

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptorToOwn) noexcept : descriptor(descriptorToOwn) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return descriptor; }

    bool close() noexcept
    {
        const int toClose = descriptor;
        descriptor = -1;
        return toClose < 0 || ::close(toClose) == 0;
    }

private:
    int descriptor;
};

bool writeAll(int descriptor, std::string_view bytes) noexcept
{
    while (!bytes.empty())
    {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) noexcept
{
    try
    {
        // Non-blocking, so that a pipe put in the file's place cannot hold the caller.
        FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat status = {};
        if (in.get() < 0 || ::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            std::size_t(status.st_size) > maxBytes)
            return std::nullopt;

        std::string contents;
        char buffer[4096];
        for (;;)
        {
            const ssize_t count = ::read(in.get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return std::nullopt;
            if (count == 0)
                return contents;
            // The file may have grown since it was measured.
            if (contents.size() + std::size_t(count) > maxBytes)
                return std::nullopt;
            contents.append(buffer, std::size_t(count));
        }
    }
    catch (...)
    {
        return std::nullopt;
    }
}

bool replaceWholeFile(const std::filesystem::path& file, std::string_view contents) noexcept
{
    try
    {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error)
            return false;

        std::string temporary = file.string() + ".new-XXXXXX";
        // Close-on-exec, like the reader: a process the host starts meanwhile must not inherit it.
        FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
        if (out.get() < 0)
            return false;
        // fsync before the rename: after a crash the file holds the old contents or the new, never
        // an empty one.
        const bool written = writeAll(out.get(), contents) && ::fsync(out.get()) == 0;
        if (out.close() && written && ::rename(temporary.c_str(), file.c_str()) == 0)
            return true;
        ::unlink(temporary.c_str());
        return false;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace vesk::files
