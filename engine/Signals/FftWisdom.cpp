#include "engine/Signals/FftWisdom.h"

#include "engine/Files/WholeFiles.h"

#include <cstdlib>

namespace vesk::audio::fft_wisdom
{
namespace
{

// A few lengths take a few kilobytes; anything near this is not ours.
constexpr std::size_t largestWisdomFile = 1 << 20;

// Widths of the library's stored fields: the two impatience flag sets and the time limit.
constexpr unsigned long largestFlags = (1ul << 20) - 1;
constexpr unsigned long largestTimeLimit = (1ul << 9) - 1;
// Its longest solver name.
constexpr std::size_t longestName = 63;

bool isAbsoluteFolder(const char* value)
{
    return value != nullptr && value[0] == '/';
}

/** Reads the library's wisdom grammar, token by token, accepting nothing it would not write. */
class WisdomReader
{
public:
    explicit WisdomReader(std::string_view textToRead) : text(textToRead) {}

    bool atEnd() const { return text.empty(); }

    bool literal(std::string_view expected)
    {
        if (text.substr(0, expected.size()) != expected)
            return false;
        text.remove_prefix(expected.size());
        return true;
    }

    /** 1 to maxLength characters of [0-9A-Za-z_], or also '.' and '-' when dotted. */
    bool name(std::size_t maxLength, bool dotted = false)
    {
        std::size_t length = 0;
        while (length < text.size() && isNameCharacter(text[length], dotted))
            ++length;
        if (length == 0 || length > maxLength)
            return false;
        text.remove_prefix(length);
        return true;
    }

    /** 1 to 9 decimal digits. */
    bool decimal()
    {
        std::size_t length = 0;
        while (length < text.size() && text[length] >= '0' && text[length] <= '9')
            ++length;
        if (length == 0 || length > 9)
            return false;
        text.remove_prefix(length);
        return true;
    }

    /** "#x" and 1 to 8 lower-case hex digits of a value no larger than largest. */
    bool hex(unsigned long largest = 0xfffffffful)
    {
        if (!literal("#x"))
            return false;
        std::size_t length = 0;
        unsigned long value = 0;
        for (; length < text.size() && length <= 8; ++length)
        {
            const char c = text[length];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                break;
            value = value * 16 + unsigned(digit);
        }
        if (length == 0 || length > 8 || value > largest)
            return false;
        text.remove_prefix(length);
        return true;
    }

private:
    std::string_view text;

    static bool isNameCharacter(char c, bool dotted)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
               (dotted && (c == '.' || c == '-'));
    }
};

// "(fftw-3.3.10 fftwf_wisdom #x… #x… #x… #x…\n": version, precision and configuration signature.
bool readHeader(WisdomReader& reader)
{
    return reader.literal("(fftw-") && reader.name(32, true) && reader.literal(" ") && reader.name(32) &&
           reader.literal(" ") && reader.hex() && reader.literal(" ") && reader.hex() &&
           reader.literal(" ") && reader.hex() && reader.literal(" ") && reader.hex() && reader.literal("\n");
}

// "  (solver id #xL #xU #xT #x… #x… #x… #x…)\n": which solver, the impatience flags and time limit
// it was found with, and the problem's signature.
bool readEntry(WisdomReader& reader)
{
    return reader.literal("  (") && reader.name(longestName) && reader.literal(" ") && reader.decimal() &&
           reader.literal(" ") && reader.hex(largestFlags) && reader.literal(" ") &&
           reader.hex(largestFlags) && reader.literal(" ") && reader.hex(largestTimeLimit) &&
           reader.literal(" ") && reader.hex() && reader.literal(" ") && reader.hex() &&
           reader.literal(" ") && reader.hex() && reader.literal(" ") && reader.hex() &&
           reader.literal(")\n");
}

} // namespace

std::filesystem::path locate(const char* xdgCacheHome, const char* home) noexcept
{
    try
    {
        std::filesystem::path cache;
        if (isAbsoluteFolder(xdgCacheHome))
            cache = xdgCacheHome;
        else if (isAbsoluteFolder(home))
            cache = std::filesystem::path(home) / ".cache";
        else
            return {};
        return cache / "Vesk Digital" / "Korvel" / "fftw-wisdom";
    }
    catch (...)
    {
        return {};
    }
}

std::filesystem::path locate() noexcept
{
    return locate(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

bool isWellFormed(std::string_view text) noexcept
{
    WisdomReader reader(text);
    if (!readHeader(reader))
        return false;
    while (!reader.literal(")"))
        if (!readEntry(reader))
            return false;
    reader.literal("\n");
    return reader.atEnd();
}

std::optional<std::string> read(const std::filesystem::path& file) noexcept
{
    if (file.empty())
        return std::nullopt;
    std::optional<std::string> text = files::readWholeFile(file, largestWisdomFile);
    if (!text || !isWellFormed(*text))
        return std::nullopt;
    return text;
}

bool write(const std::filesystem::path& file, std::string_view text) noexcept
{
    return !file.empty() && files::replaceWholeFile(file, text);
}

} // namespace vesk::audio::fft_wisdom
