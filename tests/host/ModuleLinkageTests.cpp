#include "tests/host/SharedObjectLinkage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
const std::string module = KORVEL_VST3_BUNDLE "/Contents/x86_64-linux/Korvel.so";

// "libjpeg.so.62" -> "libjpeg": the library, whichever version of its interface the build used.
std::string libraryName(const std::string& soname)
{
    return soname.substr(0, soname.find(".so"));
}

TEST(ModuleLinkage, NeedsOnlyTheRuntimesFreeTypeAndTheImageLibraries)
{
    // The C and C++ runtimes (the dynamic loader itself provides the module's thread-local
    // storage), FreeType, and the image libraries that Debian's JUCE is built against: libpng,
    // libjpeg and zlib, whose archives are not position-independent. Everything else, FFTW
    // above all, is inside the module: a user's machine need not have it.
    const std::set<std::string> allowed{"ld-linux-x86-64", "libc",     "libm",    "libgcc_s", "libstdc++",
                                        "libfreetype",     "libpng16", "libjpeg", "libz"};
    const auto needed = readSharedObjectLinkage(module).neededLibraries;
    std::vector<std::string> names(needed.size());
    std::transform(needed.begin(), needed.end(), names.begin(), libraryName);
    EXPECT_THAT(names, testing::Contains("libc"));
    for (const auto& name : names)
        EXPECT_EQ(allowed.count(name), 1u) << name << " is not expected on every user's machine";
}

TEST(ModuleLinkage, NeitherOffersNorWantsAnyFftwSymbolFromOtherObjects)
{
    // Hosts load their own FFTW into the process; the module's copy must bind to neither it nor
    // the other way round.
    const auto linkage = readSharedObjectLinkage(module);
    ASSERT_FALSE(linkage.importedSymbols.empty()) << "the dynamic symbol table was not found";
    for (const auto* symbols : {&linkage.exportedSymbols, &linkage.importedSymbols})
        for (const auto& name : *symbols)
            EXPECT_NE(name.rfind("fftw", 0), 0u) << name;
}

TEST(ModuleLinkage, ExportsOnlyTheVst3EntryPoints)
{
    auto exported = readSharedObjectLinkage(module).exportedSymbols;
    std::sort(exported.begin(), exported.end());
    EXPECT_THAT(exported, testing::ElementsAre("GetPluginFactory", "ModuleEntry", "ModuleExit"));
}
} // namespace
