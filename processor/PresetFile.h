#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Preset files: UTF-8 XML documents of the form
//
//   <Preset>
//     <ParameterSettings>
//       <Parameter id="0" unit="dB" value="-6" name="UpperThreshold"/>
//       ...
//     </ParameterSettings>
//     <CustomData .../>            (optional, product specific)
//   </Preset>
//
// Values are engine values. Reading is all or nothing: the document is checked completely
// before the caller applies anything.
//
// Stateless; every function may be called on any thread.
namespace PresetFile
{
struct Parameter
{
    int id = 0;
    juce::String unit;
    float value = 0.0f;
    juce::String name;
};

struct Content
{
    // In document order; elements without a usable id are already left out.
    std::vector<Parameter> parameters;
    // A copy of the root's "CustomData" child, when there is one.
    std::unique_ptr<juce::XmlElement> customData;
};

// Preset files are a few hundred bytes; anything far larger is not one of ours.
constexpr juce::int64 maximumFileSize = 1 << 20;
// A preset holds about ten elements; the limit keeps hostile documents from exhausting the stack
// of the recursive XML parser.
constexpr int maximumElements = 512;

// The text of a value: the float widened to double in general notation with 20 significant
// digits and no trailing zeros, independent of the C locale ("-6", "50",
// "-6.0999999046325683594"). Reading that text back gives exactly the same float.
juce::String formatValue(float value);

// Parses a document. Returns nothing when it is not well-formed XML, has more than
// maximumElements elements, declares a document type, holds a processing instruction after its
// prolog, has no "ParameterSettings" child of its root (tag names compared
// without regard to case) or holds a NaN value. Each child element of "ParameterSettings",
// whatever its tag, yields one parameter from its "id" (-1 when absent; leading digits as an
// integer, 0 when none) and "value" (0 when absent or not a number) attributes; elements with a
// negative id or an id for which isKnownId answers false are skipped. Values beyond the float
// range become infinities, which the engine clamps to the parameter's range.
std::optional<Content> parse(const juce::String& document, const std::function<bool(int id)>& isKnownId);

// Reads and parses a file; nothing when it cannot be read or is larger than maximumFileSize.
std::optional<Content> read(const juce::File& file, const std::function<bool(int id)>& isKnownId);

// The document for these parameters, in their order, with customData after them when given.
std::unique_ptr<juce::XmlElement> createDocument(const std::vector<Parameter>& parameters,
                                                 std::unique_ptr<juce::XmlElement> customData);

// Writes the document through a temporary file that then replaces the target, so a failed
// write leaves an existing preset intact. True when the file was written.
bool write(const juce::File& file, const std::vector<Parameter>& parameters,
           std::unique_ptr<juce::XmlElement> customData);
} // namespace PresetFile
