#pragma once

#include <string>

namespace korvel::tool
{

/** Why OUTPUT must not be written, decided from the two names and the file system before anything
    is read. exitCode 0 (and no message) when it may be written. */
struct OutputProblem
{
    int exitCode = 0;
    std::string message;
};

/** Exit status 2 when OUTPUT leads to the INPUT file: the same name, another spelling of it, a
    symbolic or hard link to it (same device and inode when both exist, else the same canonical
    path); the repair would replace the recording it is reading. Exit status 1 when OUTPUT is a
    folder. */
OutputProblem checkOutputPath(const std::string& inputPath, const std::string& outputPath);

/** The file that writing path changes: path itself, or, when path is a symbolic link, the file at
    the end of its chain of links (which need not exist yet). */
std::string fileBehindLinks(const std::string& path);

} // namespace korvel::tool
