#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::files
{

/** The contents of file when it is a regular file (or a link to one) of at most maxBytes bytes;
    nothing when it is missing, unreadable, of another kind (a folder or a pipe, which is never
    waited on) or larger. Never throws. */
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes) noexcept;

/** Replaces file by one holding contents, creating its folder when needed. The contents go to a
    new file of a unique name in the same folder, which is then renamed over file: whoever reads
    file, in this or another process, sees the old contents or the new ones, never part of them,
    however many writers run at once (the last rename wins). Nothing is left behind on failure.
    False when any step fails. Never throws. */
bool replaceWholeFile(const std::filesystem::path& file, std::string_view contents) noexcept;

} // namespace vesk::files
