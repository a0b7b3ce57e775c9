/*
 * Reads and writes XML presets. read limits the file size and hands the text to parse. parse runs
 * XmlParseGuard before the JUCE parser, then collects parameters through lenient number readers
 * that never fail on odd text. createDocument and write build the reverse document, using
 * formatValue so that each value survives a write and a later read unchanged. Elements with
 * unknown ids are skipped, whereas a NaN value rejects the whole document.
 */
#include "processor/PresetFile.h"

#include "processor/XmlParseGuard.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string_view>

namespace PresetFile
{
namespace
{
const char* const rootTag = "Preset";
const char* const settingsTag = "ParameterSettings";
const char* const parameterTag = "Parameter";
const char* const customDataTag = "CustomData";

// Returns the first match, so when two ParameterSettings children exist only the first is read.
const juce::XmlElement* findChildIgnoringCase(const juce::XmlElement& parent, const char* tag)
{
    for (const auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}

// Leading whitespace, an optional '-', then digits, as JUCE reads integers, but saturating
// instead of overflowing.
int readInteger(const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    juce::int64 magnitude = 0;
    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        magnitude = std::min<juce::int64>(magnitude * 10 + (c - '0'), juce::int64{1} << 32);
    const auto value = negative ? -magnitude : magnitude;
    return static_cast<int>(
        juce::jlimit<juce::int64>(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value));
}

// Leading whitespace, an optional sign, then a decimal number in C notation; 0 when the text
// holds none. Numbers beyond the double range become infinities, those too small zeros. JUCE's
// own reading overflows on long exponents, and strtod would follow the host's locale.
double readDouble(const juce::String& text)
{
    const auto utf8 = text.trimStart().toStdString();
    const char* first = utf8.data();
    const char* const last = first + utf8.size();
    // The sign is noted here because the range-error branch needs it; from_chars accepts a leading
    // '-' but not '+', which is why '+' is skipped.
    const bool negative = first != last && *first == '-';
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    // The general format accepts both "-6" and "1e-3"; text such as "abc" gives invalid_argument
    // and so 0.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
    {
        const std::string_view number(first, static_cast<size_t>(end - first));
        const auto exponent = number.find_first_of("eE");
        // "1e-400" counts as too small and gives 0, while "1e400" and "-1e400" give infinities of
        // their sign; only the character after the exponent marker decides.
        const bool tooSmall =
            exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
        const double magnitude = tooSmall ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return error == std::errc() ? value : 0.0;
}

// Converting a double beyond the float range is undefined; such values become infinities.
float toFloat(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    // 3.5e38 lies beyond float's maximum of about 3.4e38, so it becomes +infinity.
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
} // namespace

juce::String formatValue(float value)
{
    std::ostringstream text;
    // The classic locale keeps '.' as the decimal separator whatever locale the host has set.
    text.imbue(std::locale::classic());
    // 20 significant digits exceed the 17 a double needs, so the widened float is printed
    // precisely enough to read back exactly.
    text.precision(20);
    text << static_cast<double>(value);
    return text.str();
}

std::optional<Content> parse(const juce::String& document, const std::function<bool(int id)>& isKnownId)
{
    // The guard runs on the raw text first, so an oversized or deeply nested document never
    // reaches the recursive parser.
    if (!XmlParseGuard::isSafeToParse(document, maximumElements))
        return std::nullopt;
    const auto root = juce::XmlDocument::parse(document);
    if (root == nullptr)
        return std::nullopt;
    const auto* settings = findChildIgnoringCase(*root, settingsTag);
    if (settings == nullptr)
        return std::nullopt;

    Content content;
    for (const auto* element : settings->getChildIterator())
    {
        // Unknown ids are skipped before their value is read, so even a NaN value on such an
        // element is never seen.
        const auto id = element->hasAttribute("id") ? readInteger(element->getStringAttribute("id")) : -1;
        if (id < 0 || !isKnownId(id))
            continue;
        const auto value = readDouble(element->getStringAttribute("value"));
        // from_chars reads "nan" as NaN, which rejects the document, whereas "inf" is kept as an
        // infinity.
        if (std::isnan(value))
            return std::nullopt;
        Parameter parameter;
        parameter.id = id;
        parameter.value = toFloat(value);
        content.parameters.push_back(parameter);
    }
    if (const auto* customData = findChildIgnoringCase(*root, customDataTag))
        content.customData = std::make_unique<juce::XmlElement>(*customData);
    return content;
}

std::optional<Content> read(const juce::File& file, const std::function<bool(int id)>& isKnownId)
{
    // The size is checked before opening, so an oversized file is never read into memory.
    if (!file.existsAsFile() || file.getSize() > maximumFileSize)
        return std::nullopt;
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return std::nullopt;
    return parse(stream.readEntireStreamAsString(), isKnownId);
}

std::unique_ptr<juce::XmlElement> createDocument(const std::vector<Parameter>& parameters,
                                                 std::unique_ptr<juce::XmlElement> customData)
{
    auto root = std::make_unique<juce::XmlElement>(rootTag);
    auto* settings = root->createNewChildElement(settingsTag);
    for (const auto& parameter : parameters)
    {
        auto* element = settings->createNewChildElement(parameterTag);
        element->setAttribute("id", parameter.id);
        element->setAttribute("unit", parameter.unit);
        // formatValue makes the text read back to the identical float.
        element->setAttribute("value", formatValue(parameter.value));
        element->setAttribute("name", parameter.name);
    }
    if (customData != nullptr)
    {
        // The caller's element is renamed, so whatever tag it had, it is stored as CustomData and
        // parse finds it.
        customData->setTagName(customDataTag);
        // Ownership passes to root, which deletes the element together with the document.
        root->addChildElement(customData.release());
    }
    return root;
}

bool write(const juce::File& file, const std::vector<Parameter>& parameters,
           std::unique_ptr<juce::XmlElement> customData)
{
    juce::XmlElement::TextFormat format;
    // No DTD is written, since parse rejects a document that declares a document type.
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    // The document is built afresh for each write and freed when this statement ends.
    return createDocument(parameters, std::move(customData))->writeTo(file, format);
}
} // namespace PresetFile
