#include "processor/PresetFile.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>

namespace PresetFile
{
namespace
{
const char* const rootTag = "Preset";
const char* const settingsTag = "ParameterSettings";
const char* const parameterTag = "Parameter";
const char* const customDataTag = "CustomData";

bool startsWith(const char* text, const char* end, const char* prefix)
{
    for (; *prefix != 0; ++prefix, ++text)
        if (text == end || *text != *prefix)
            return false;
    return true;
}

const char* skipPast(const char* text, const char* end, const char* terminator)
{
    for (; text != end; ++text)
        if (startsWith(text, end, terminator))
            return text + std::strlen(terminator);
    return end;
}

// Walks the markup the way the XML parser nests it and answers whether elements ever nest
// deeper than the limit. Errs on the side of counting too deep: a document it cannot follow
// is one the parser would reject anyway.
bool nestsWithin(const juce::String& document, int limit)
{
    const auto utf8 = document.toUTF8();
    const char* text = utf8.getAddress();
    const char* const end = text + std::strlen(text);
    int depth = 0;

    while (text != end)
    {
        if (*text != '<')
        {
            ++text;
            continue;
        }
        if (startsWith(text, end, "<!--"))
            text = skipPast(text + 4, end, "-->");
        else if (startsWith(text, end, "<![CDATA["))
            text = skipPast(text + 9, end, "]]>");
        else if (startsWith(text, end, "<?"))
            text = skipPast(text + 2, end, "?>");
        else if (startsWith(text, end, "<!"))
            return false; // document types and entity declarations have no place in a preset
        else if (startsWith(text, end, "</"))
        {
            --depth;
            text = skipPast(text + 2, end, ">");
        }
        else
        {
            if (++depth > limit)
                return false;
            // The tag runs to the first '>' outside quoted attribute values.
            char quote = 0;
            char previous = 0;
            for (++text; text != end; previous = *text++)
            {
                if (quote != 0)
                {
                    if (*text == quote)
                        quote = 0;
                }
                else if (*text == '"' || *text == '\'')
                    quote = *text;
                else if (*text == '>')
                    break;
            }
            if (text != end)
            {
                if (previous == '/')
                    --depth;
                ++text;
            }
        }
    }
    return true;
}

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

// Converting a double beyond the float range is undefined; such values become infinities.
float toFloat(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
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
    text.imbue(std::locale::classic());
    text.precision(20);
    text << static_cast<double>(value);
    return text.str();
}

std::optional<Content> parse(const juce::String& document, const std::function<bool(int id)>& isKnownId)
{
    if (!nestsWithin(document, maximumNesting))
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
        const auto id = element->hasAttribute("id") ? readInteger(element->getStringAttribute("id")) : -1;
        if (id < 0 || !isKnownId(id))
            continue;
        const auto value = element->getStringAttribute("value").getDoubleValue();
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
        element->setAttribute("value", formatValue(parameter.value));
        element->setAttribute("name", parameter.name);
    }
    if (customData != nullptr)
    {
        customData->setTagName(customDataTag);
        root->addChildElement(customData.release());
    }
    return root;
}

bool write(const juce::File& file, const std::vector<Parameter>& parameters,
           std::unique_ptr<juce::XmlElement> customData)
{
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    return createDocument(parameters, std::move(customData))->writeTo(file, format);
}
} // namespace PresetFile
