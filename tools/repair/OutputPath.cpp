/*
 * Decides, before anything is read, whether OUTPUT may be written. leadToTheSameFile compares
 * device and inode when both names exist. Otherwise it compares INPUT's weakly canonical path with
 * that of the file behind OUTPUT's links. checkOutputPath turns a match into status 2 and an
 * existing folder into status 1. fileBehindLinks follows links by hand, so a link to a file not
 * yet created still resolves.
 */
#include "tools/repair/OutputPath.h"

#include <filesystem>
#include <sys/stat.h>

namespace korvel::tool
{
namespace
{
namespace fs = std::filesystem;

bool leadToTheSameFile(const std::string& a, const std::string& b)
{
    struct stat first = {};
    struct stat second = {};
    // stat follows symbolic links, so a link to INPUT, or a hard link to it, matches by device and
    // inode.
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    std::error_code error;
    const fs::path canonicalA = fs::weakly_canonical(a, error);
    if (error)
        return false;
    // A failed canonicalisation of either name counts as not the same file.
    const fs::path canonicalB = fs::weakly_canonical(fileBehindLinks(b), error);
    return !error && canonicalA == canonicalB;
}
} // namespace

OutputProblem checkOutputPath(const std::string& inputPath, const std::string& outputPath)
{
    if (leadToTheSameFile(inputPath, outputPath))
        return {2, "OUTPUT \"" + outputPath + "\" is the INPUT file \"" + inputPath +
                       "\": the repair would replace the recording it reads; give OUTPUT another name"};
    std::error_code error;
    if (fs::is_directory(outputPath, error))
        return {1, "OUTPUT \"" + outputPath + "\" is a folder: give the name of the file to write"};
    return {};
}

std::string fileBehindLinks(const std::string& path)
{
    // Forty links, as the kernel allows; a longer chain or a loop leaves the last link itself.
    fs::path current(path);
    std::error_code error;
    for (int link = 0; link < 40 && fs::is_symlink(fs::symlink_status(current, error)); ++link)
    {
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

} // namespace korvel::tool
