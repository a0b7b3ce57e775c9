/*
 * Checks the XML preset format. formatValue writes floats as text, while createDocument and write
 * build a Preset root holding ParameterSettings and, when given, a CustomData element. parse and
 * read turn text or a file back into parameters filtered by productId. The tests run from the
 * exact attribute layout and float round trips, through lenient reading of odd elements and
 * numbers, to the limits on size, element count, nesting and document features that make parse or
 * read return no content at all. settingsWith wraps parameter elements in the XML declaration,
 * root and settings element.
 */
#include "processor/PresetFile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
// Accepts ids 0 to 5, the ids used in productDefaults.
bool productId(int id)
{
    return id >= 0 && id < 6;
}

const std::vector<PresetFile::Parameter> productDefaults = {
    {0, "dB", -6.0f, "UpperThreshold"}, {1, "dB", -6.0f, "LowerThreshold"}, {2, "", 1.0f, "LinkThresholds"},
    {3, "dB", 0.0f, "InputGain"},       {4, "dB", 0.0f, "OutputGain"},      {5, "%", 50.0f, "QualityFactor"},
};

juce::String settingsWith(const juce::String& parameters)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset><ParameterSettings>" + parameters +
           "</ParameterSettings></Preset>";
}
} // namespace

TEST(PresetFile, ValueTextsUseTwentySignificantDigitsWithoutTrailingZeros)
{
    // Twenty significant digits print a float's exact binary value. -6.1f is stored as
    // -6.0999999046..., so its text differs from the literal yet reads back to the same float,
    // while whole values lose all digits after the point.
    const std::pair<float, const char*> cases[] = {
        {-6.0f, "-6"},
        {50.0f, "50"},
        {0.0f, "0"},
        {-6.1f, "-6.0999999046325683594"},
        {0.1f, "0.10000000149011611938"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(PresetFile::formatValue(value), juce::String(text)) << value;
}

TEST(PresetFile, ValueTextsReadBackToTheSameFloat)
{
    // The seed is fixed at 7, so every run checks the same 1000 values.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anyValue(-48.0f, 100.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const auto value = anyValue(random);
        const auto document =
            settingsWith("<Parameter id=\"3\" value=\"" + PresetFile::formatValue(value) + "\"/>");
        const auto content = PresetFile::parse(document, productId);
        ASSERT_TRUE(content.has_value());
        ASSERT_EQ(content->parameters.size(), 1u);
        // Uses exact float equality: the 20-digit text must parse back to the identical float, not
        // merely a near one.
        ASSERT_EQ(content->parameters[0].value, value) << PresetFile::formatValue(value);
    }
}

TEST(PresetFile, WrittenDocumentHasTheExpectedElementsAndAttributeOrder)
{
    // No custom data is given, so the root holds only ParameterSettings.
    const auto document = PresetFile::createDocument(productDefaults, nullptr);
    const auto text = document->toString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // Attributes come in the order id, unit, value, name, and an empty unit is still written.
    EXPECT_TRUE(text.contains("<Parameter id=\"0\" unit=\"dB\" value=\"-6\" name=\"UpperThreshold\"/>"))
        << text;
    EXPECT_TRUE(text.contains("<Parameter id=\"2\" unit=\"\" value=\"1\" name=\"LinkThresholds\"/>")) << text;
    EXPECT_TRUE(text.contains("<Parameter id=\"5\" unit=\"%\" value=\"50\" name=\"QualityFactor\"/>"))
        << text;
    EXPECT_EQ(document->getTagName(), "Preset");
    EXPECT_EQ(document->getNumChildElements(), 1);
}

TEST(PresetFile, CustomDataFollowsTheParameterSettings)
{
    auto custom = std::make_unique<juce::XmlElement>("Anything");
    custom->setAttribute("mode", 2);
    const auto document = PresetFile::createDocument(productDefaults, std::move(custom));
    ASSERT_EQ(document->getNumChildElements(), 2);
    // Custom data goes into a CustomData element placed after ParameterSettings, and parse returns
    // custom data whose mode attribute is the 2 set here.
    EXPECT_EQ(document->getChildElement(1)->getTagName(), "CustomData");
    const auto content = PresetFile::parse(document->toString(), productId);
    ASSERT_TRUE(content.has_value());
    ASSERT_NE(content->customData, nullptr);
    EXPECT_EQ(content->customData->getIntAttribute("mode"), 2);
}

TEST(PresetFile, WriteThenReadGivesBackEveryValue)
{
    TemporaryFolder folder;
    auto parameters = productDefaults;
    // -6.1f and -47.25f are not whole numbers, so the long value texts are exercised through a
    // real file.
    parameters[0].value = -6.1f;
    parameters[3].value = -47.25f;
    const auto file = folder.get().getChildFile("Round trip.xml");
    ASSERT_TRUE(PresetFile::write(file, parameters, nullptr));
    const auto content = PresetFile::read(file, productId);
    ASSERT_TRUE(content.has_value());
    ASSERT_EQ(content->parameters.size(), parameters.size());
    for (size_t k = 0; k < parameters.size(); ++k)
    {
        EXPECT_EQ(content->parameters[k].id, parameters[k].id);
        EXPECT_EQ(content->parameters[k].value, parameters[k].value);
    }
    EXPECT_EQ(content->customData, nullptr);
}

TEST(PresetFile, WriteIntoAMissingFolderFailsAndLeavesNoFile)
{
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile("missing/sub/x.xml");
    // write does not create missing folders; it fails and leaves no file behind.
    EXPECT_FALSE(PresetFile::write(file, productDefaults, nullptr));
    EXPECT_FALSE(file.exists());
}

TEST(PresetFile, ElementsAreReadByIdWhateverTheirTagAndCase)
{
    // The root tag is not checked and ParameterSettings matches in any case. Children are taken by
    // their id and value attributes whatever their tag, extra attributes are ignored, and accepted
    // elements keep document order.
    const auto content = PresetFile::parse("<Other><parametersettings>"
                                           "<Parameter id=\"3\" value=\"-12.5\"/>"
                                           "<Foo id=\"1\" value=\"-20\" unit=\"ignored\"/>"
                                           "<Parameter value=\"-30\"/>"           // no id: ignored
                                           "<Parameter id=\"-4\" value=\"1\"/>"   // negative: ignored
                                           "<Parameter id=\"9\" value=\"1\"/>"    // unknown: skipped
                                           "<Parameter id=\"abc\" value=\"7\"/>"  // no number: id 0
                                           "<Parameter id=\"5\" value=\"many\"/>" // no number: value 0
                                           "<Parameter id=\"4\"/>"                // no value: 0
                                           "</parametersettings></Other>",
                                           productId);
    ASSERT_TRUE(content.has_value());
    // Element by element: ids 3 and 1 read as given, while the elements with no id, id -4 and id 9
    // are dropped. Id abc becomes 0 with value 7, value many becomes 0, and a missing value
    // becomes 0.
    const std::vector<std::pair<int, float>> expected = {
        {3, -12.5f}, {1, -20.0f}, {0, 7.0f}, {5, 0.0f}, {4, 0.0f}};
    ASSERT_EQ(content->parameters.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
    {
        EXPECT_EQ(content->parameters[k].id, expected[k].first) << k;
        EXPECT_EQ(content->parameters[k].value, expected[k].second) << k;
    }
}

TEST(PresetFile, HugeNumbersSaturateInsteadOfOverflowing)
{
    const auto content = PresetFile::parse(settingsWith("<Parameter id=\"3\" value=\"1e300\"/>"
                                                        "<Parameter id=\"4\" value=\"-1e300\"/>"
                                                        "<Parameter id=\"99999999999999999999\" value=\"1\"/>"
                                                        "<Parameter id=\"-2147483648\" value=\"1\"/>"
                                                        "<Parameter id=\"0\" value=\"-6.1e30999999048\"/>"
                                                        "<Parameter id=\"1\" value=\" +2.5e-99999999999\"/>"
                                                        "<Parameter id=\"2\" value=\"12dB\"/>"),
                                           [](int) { return true; });
    ASSERT_TRUE(content.has_value());
    ASSERT_EQ(content->parameters.size(), 6u);
    EXPECT_EQ(content->parameters[0].value, std::numeric_limits<float>::infinity());
    EXPECT_EQ(content->parameters[1].value, -std::numeric_limits<float>::infinity());
    // The 20-digit id saturates at the int maximum instead of wrapping.
    EXPECT_EQ(content->parameters[2].id, std::numeric_limits<int>::max());
    // Index 3 is id 0. The element with id -2147483648 was dropped as negative even though the
    // predicate accepts it, and the 30999999048 exponent saturates to -infinity.
    EXPECT_EQ(content->parameters[3].value, -std::numeric_limits<float>::infinity());
    // A huge negative exponent underflows to 0, and the leading blank and plus sign are accepted.
    EXPECT_EQ(content->parameters[4].value, 0.0f);
    // Reading stops at the first character that is not part of the number, so 12dB gives 12.
    EXPECT_EQ(content->parameters[5].value, 12.0f);
}

TEST(PresetFile, BrokenOrForeignDocumentsAreRejected)
{
    // Every row must give no content. The rows cover unparsable text, no ParameterSettings
    // directly under the root, a NaN value, a DOCTYPE, and a processing instruction inside an
    // element. They also cover nesting far past any useful depth, both plain and hidden behind a
    // malformed attribute name.
    const std::pair<const char*, juce::String> cases[] = {
        {"empty", ""},
        {"not XML", "Reset preset, please"},
        {"unclosed", "<Preset><ParameterSettings><Parameter id=\"0\" value=\"-6\"/></Preset>"},
        {"no ParameterSettings",
         "<Preset><Parameters><Parameter id=\"0\" value=\"-6\"/></Parameters></Preset>"},
        {"ParameterSettings too deep", "<Preset><X><ParameterSettings/></X></Preset>"},
        {"NaN value", settingsWith("<Parameter id=\"0\" value=\"nan\"/>")},
        {"document type", "<!DOCTYPE Preset [<!ENTITY a \"b\">]><Preset><ParameterSettings/></Preset>"},
        {"processing instruction inside an element", "<Preset><?pi?>text<ParameterSettings><Parameter "
                                                     "id=\"0\" value=\"-6\"/></ParameterSettings></Preset>"},
        {"nesting hidden behind a broken attribute",
         "<Preset><a b?=\"" + juce::String::repeatedString("<a x=\">\" y=\"</q>\">", 100000) +
             "\"></Preset>"},
        {"nested beyond reason", juce::String::repeatedString("<a>", 100000) + "<ParameterSettings/>" +
                                     juce::String::repeatedString("</a>", 100000)},
    };
    for (const auto& [what, document] : cases)
        EXPECT_FALSE(PresetFile::parse(document, productId).has_value()) << what;
}

TEST(PresetFile, ElementCountIsLimitedBelowWhatCouldExhaustTheStack)
{
    auto withSiblings = [](int count)
    {
        // The note attribute puts > and / inside a quoted value, which must not end the element:
        // 300 siblings come back as 300 parameters.
        return settingsWith(
            juce::String::repeatedString("<Parameter id=\"1\" note=\"a > b /\" value=\"-3\"/>", count));
    };
    const auto accepted = PresetFile::parse(withSiblings(300), productId);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->parameters.size(), 300u);
    // A document with maximumElements Parameter siblings, on top of the root and settings element,
    // is refused as a whole.
    EXPECT_FALSE(PresetFile::parse(withSiblings(PresetFile::maximumElements), productId).has_value());
}

TEST(PresetFile, UnreadableOrOversizedFilesAreRejected)
{
    TemporaryFolder folder;
    EXPECT_FALSE(PresetFile::read(folder.get().getChildFile("absent.xml"), productId).has_value());
    // Reading a folder instead of a file also gives no content.
    EXPECT_FALSE(PresetFile::read(folder.get(), productId).has_value());
    const auto big =
        folder.write("big.xml", settingsWith("<Parameter id=\"0\" value=\"-6\"/>") +
                                    juce::String::repeatedString(" ", PresetFile::maximumFileSize));
    EXPECT_FALSE(PresetFile::read(big, productId).has_value());
}

TEST(PresetFile, NestingSpelledWithOverlongBracketsIsRejected)
{
    // The parser decodes the two-byte form of '<' as '<', and the text read from a file keeps it.
    const std::string bracket = "\xC0\xBC";
    std::string document = "<Preset>";
    for (int level = 0; level < 100000; ++level)
        document += bracket + "a>";
    document += "<ParameterSettings/>";
    for (int level = 0; level < 100000; ++level)
        document += bracket + "/a>";
    document += "</Preset>";
    TemporaryFolder folder;
    const auto file = folder.get().getChildFile("nested.xml");
    // The bytes reach the file unchanged, so read sees the overlong pairs and must refuse the
    // 100000-level nesting they spell.
    ASSERT_TRUE(file.replaceWithData(document.data(), document.size()));
    EXPECT_FALSE(PresetFile::read(file, productId).has_value());
}
