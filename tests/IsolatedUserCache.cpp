// Linked into every test program: before any test runs, XDG_CACHE_HOME names a fresh folder of
// this process's own, removed again at exit. The engine keeps the FFT library's measurements in the
// user's cache folder; tests, and the programs and plug-ins they start, must never read or write
// the real user's cache, nor share one with another test running at the same time.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{

class IsolatedUserCache
{
public:
    IsolatedUserCache()
    {
        std::error_code error;
        std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        if (error)
            temporary = "/tmp";
        std::string pattern = (temporary / "korvel-test-cache-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr || setenv("XDG_CACHE_HOME", pattern.c_str(), 1) != 0)
        {
            std::fprintf(stderr, "Cannot make a private cache folder in %s\n", temporary.c_str());
            std::abort();
        }
        folder = pattern;
    }

    ~IsolatedUserCache()
    {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    IsolatedUserCache(const IsolatedUserCache&) = delete;
    IsolatedUserCache& operator=(const IsolatedUserCache&) = delete;

private:
    std::filesystem::path folder;
};

const IsolatedUserCache isolatedUserCache;

} // namespace
