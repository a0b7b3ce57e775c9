/*
 * Checks the files shipped under resources/bundle in the source tree. Every factory preset must
 * set exactly the six public parameters, each within the engine's range. The Reset preset must
 * hold the engine defaults and be the preset that PresetScanner reports as its reset index. The
 * German translation must turn every mapping line into a mapping, and both help pages must carry
 * the product heading and end with a closing html tag.
 */
#include "processor/PresetFile.h"
#include "processor/PresetScanner.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Resolved from the source directory that the build defines, so every test here reads the files in
// the tree.
const juce::File bundleResources = juce::File(KORVEL_SOURCE_DIR).getChildFile("resources/bundle");

struct Range
{
    float minimum, maximum;
};

// The engine's ranges of the six public parameters, by id.
const std::map<int, Range> productRanges = {{0, {-48.0f, 0.0f}},  {1, {-48.0f, 0.0f}},  {2, {0.0f, 1.0f}},
                                            {3, {-48.0f, 12.0f}}, {4, {-48.0f, 12.0f}}, {5, {0.0f, 100.0f}}};

// An id counts only if productRanges has a range for it. The same function serves as the reader's
// filter in the Reset test and as the membership check in the range test.
bool productId(int id)
{
    return productRanges.count(id) != 0;
}
} // namespace

TEST(FactoryPresets, EveryPresetSetsEveryParameterWithinItsRange)
{
    const auto files =
        bundleResources.getChildFile("Presets").findChildFiles(juce::File::findFiles, true, "*.xml");
    ASSERT_GE(files.size(), 5);
    for (const auto& file : files)
    {
        // The filter accepts every id, so an id outside the six stays in the parameters and fails
        // the productId assertion below.
        const auto content = PresetFile::read(file, [](int) { return true; });
        ASSERT_TRUE(content.has_value()) << file.getFullPathName();
        std::map<int, float> values;
        for (const auto& parameter : content->parameters)
            values[parameter.id] = parameter.value;
        // Counts distinct ids. A repeated id collapses into one entry, and a missing or extra id
        // makes the count differ from six.
        ASSERT_EQ(values.size(), productRanges.size()) << file.getFileName();
        for (const auto& [id, value] : values)
        {
            ASSERT_TRUE(productId(id)) << file.getFileName();
            EXPECT_GE(value, productRanges.at(id).minimum) << file.getFileName() << " id " << id;
            EXPECT_LE(value, productRanges.at(id).maximum) << file.getFileName() << " id " << id;
        }
    }
}

TEST(FactoryPresets, ResetHoldsTheEngineDefaultsAndIsTheStartProgram)
{
    // Here only the six public ids pass the filter, so the comparison below sees nothing else.
    const auto content = PresetFile::read(bundleResources.getChildFile("Presets/Reset.xml"), productId);
    ASSERT_TRUE(content.has_value());
    const std::map<int, float> defaults = {{0, -6.0f}, {1, -6.0f}, {2, 1.0f},
                                           {3, 0.0f},  {4, 0.0f},  {5, 50.0f}};
    std::map<int, float> values;
    for (const auto& parameter : content->parameters)
        values[parameter.id] = parameter.value;
    // Map equality compares the floats exactly, so each value in the file must parse to exactly
    // its default, such as -6 and 50.
    EXPECT_EQ(values, defaults);

    juce::Array<PresetData> presets;
    // Starts at -1, outside any index, so the range check below fails if the scan never marks a
    // reset preset.
    int resetIndex = -1;
    juce::ValueTree tree(PresetScanner::rootType);
    PresetScanner(presets, resetIndex)
        .updatePresetTree(tree, bundleResources.getChildFile("Presets"), juce::File());
    ASSERT_TRUE(juce::isPositiveAndBelow(resetIndex, presets.size()));
    EXPECT_EQ(presets[resetIndex].name, "Reset");
}

TEST(Translations, GermanFileParsesEveryLine)
{
    const auto file = bundleResources.getChildFile("Tessaline_de.loc");
    juce::StringArray lines;
    file.readLines(lines);
    // Counts the lines that begin with a quote, which is the form of a mapping line. The language
    // header does not count, so the count below catches any mapping line the parser skipped.
    int mappingLines = 0;
    for (const auto& line : lines)
        if (line.startsWithChar('"'))
            ++mappingLines;

    // false makes the keys case sensitive, so the translate checks below must match the exact
    // case.
    const juce::LocalisedStrings german(file, false);
    EXPECT_EQ(german.getLanguageName(), "German");
    EXPECT_EQ(german.getMappings().size(), mappingLines);
    EXPECT_EQ(german.translate("User presets"), "Eigene Voreinstellungen");
    EXPECT_EQ(german.translate("Histogram"), "Histogramm");
}

TEST(HelpPages, EnglishAndGermanPagesExist)
{
    for (const char* page : {"Tessaline_en/korvel.html", "Tessaline_de/korvel.html"})
    {
        const auto text = bundleResources.getChildFile(page).loadFileAsString();
        EXPECT_TRUE(text.contains("<h1>Korvel</h1>")) << page;
        // trimEnd lets a trailing newline follow the closing tag, while a truncated page still
        // fails.
        EXPECT_TRUE(text.trimEnd().endsWith("</html>")) << page;
    }
}
