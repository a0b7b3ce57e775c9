#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// Opening the settings file (SettingsFilePlace says where it lies). The one file is shared by every
// instance in every host on the machine, and JUCE's reader crashes or hangs on some damaged
// documents (see XmlParseGuard): left to it, one bad file would stop the plug-in from loading
// anywhere, host scans included. So the file is checked before the reader sees it.
namespace SettingsFile
{
// A settings file holds a few short values; anything far larger is not one of ours.
constexpr juce::int64 maximumFileSize = 1 << 20;
// Generous for a few values, small enough that the recursive parser, nesting that many, stays
// well within the 512 KiB stack of a host's secondary thread on macOS (4096 levels take about a
// megabyte).
constexpr int maximumElements = 512;

// False when JUCE's reader must not be handed the file: larger than maximumFileSize, or its text,
// decoded as the reader decodes it, refused by XmlParseGuard. A missing or unreadable file is
// safe: the reader finds nothing to parse.
bool isSafeToRead(const juce::File& file);

// The first free name of "<name>.damaged", "<name>.damaged-2", "<name>.damaged-3", ... beside
// the file; an invalid File when none up to a hundred is free.
juce::File keptAsideFileFor(const juce::File& file);

// The settings stored at file, opened with options. A file that is not safe to read is renamed
// to keptAsideFileFor(file) unread: the settings start empty, and the next save writes a fresh
// file at the old name without touching the damaged one. When it cannot be renamed, the settings
// stay in memory for this run and the file is left as it is.
std::unique_ptr<juce::PropertiesFile> open(const juce::File& file,
                                           const juce::PropertiesFile::Options& options);
} // namespace SettingsFile
