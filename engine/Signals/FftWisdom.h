#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/** Where the FFT library's measurements ("wisdom") are kept between processes, so that a frame
    length is measured once per machine rather than by every process that plans it.

    The file is $XDG_CACHE_HOME/Vesk Digital/Korvel/fftw-wisdom, or $HOME/.cache/Vesk Digital/
    Korvel/fftw-wisdom when XDG_CACHE_HOME is unset, empty or not an absolute path. It holds the
    library's own text. Deleting it is harmless: the next plan measures again and writes it anew.

    These functions only read and write text; FftPlan hands it to and takes it from the library
    under its planner lock. They are safe to call from any thread, and never throw. */
namespace vesk::audio::fft_wisdom
{

/** The wisdom file for these values of XDG_CACHE_HOME and HOME (null when unset); empty when
    neither names an absolute folder. */
std::filesystem::path locate(const char* xdgCacheHome, const char* home) noexcept;

/** The wisdom file for this process's environment. */
std::filesystem::path locate() noexcept;

/** True when text has exactly the form the library writes, with every field within the range the
    library stores it in. Only such text may reach the library: it checks the configuration
    signature and rolls a truncated import back, but aborts the whole process on a flag field too
    wide for its store. */
bool isWellFormed(std::string_view text) noexcept;

/** The wisdom text in file; nothing when the file is missing, unreadable, oversized or not
    well-formed. Text written for another version, precision or build of the library passes here
    and is then refused by the library itself. */
std::optional<std::string> read(const std::filesystem::path& file) noexcept;

/** Replaces file by one holding text, in one step (see files::replaceWholeFile): concurrent
    writers in several processes never leave a torn file. False on failure. */
bool write(const std::filesystem::path& file, std::string_view text) noexcept;

} // namespace vesk::audio::fft_wisdom
