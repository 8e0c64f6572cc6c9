// The parameter-state document: one XML document holding the automatable tree, the
// non-automatable tree and the current preset. The host state chunk carries it on one line;
// preset files and the factory presets hold its indented form.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qvstate
{
inline const juce::Identifier kParaStateType{ "OstrivoParaState" };
inline const juce::Identifier kPresetProperty{ "Preset" };
/** The tree whose element carries the current preset (the non-automatable one). */
inline const juce::Identifier kPresetTreeType{ "OstrivoParametersNA" };
/** The longest "Preset" taken from a document, in bytes: as long as a path may be. */
inline constexpr size_t kMaxPresetPathBytes = 4096;

/** A document made from copies of both live trees (each copied under its own lock), with the
    preset set on the copy of the second tree. The live trees are not changed. */
juce::ValueTree makeParameterStateDocument (juce::AudioProcessorValueTreeState& parameters,
                                            juce::AudioProcessorValueTreeState& parametersNA,
                                            const juce::String& preset);

/** Sets the current preset on the live tree itself. The host may copy the tree on another thread
    at the same time (a state save), so the property is set on a copy and the copy is installed
    under the tree's lock, as every other writer of the tree installs its state. Parameter values
    stay as they are. Message thread. */
void setPresetOfLiveTree (juce::AudioProcessorValueTreeState& tree, const juce::String& preset);

/** The XML declaration, one space and the whole document on one line. */
juce::String toSingleLineText (const juce::ValueTree& document);

/** The indented form: declaration, CR LF line ends, attributes wrapped after 60 columns. */
juce::String toIndentedText (const juce::ValueTree& document);

/** The parts of a parsed document that a tree can take, in one pass over it: the root's tag; each
    child element as a tree element, with its "Preset"; and each tree element's "PARAM" children
    with their "id" and "value". Every other attribute and element is left out (a document from
    outside may carry any number of them, and the framework's own conversion takes each attribute
    with a search through those before it). */
juce::ValueTree stateDocumentFromXml (const juce::XmlElement& root);

/** Parses a document in any well-formed text form, through the outside-input gate
    (parseUntrustedXml), into the parts that stateDocumentFromXml keeps; an invalid tree when the
    text is refused or does not parse. */
juce::ValueTree parseParameterStateDocument (const juce::String& text);

/** Installs the document's child of the live tree's own type into the live tree, keeping only what
    the tree knows: one entry (its "id" and "value") for each of its parameters and, on the tree
    that carries it, the "Preset" (left out when longer than kMaxPresetPathBytes). Parameters
    with an entry take its value (the first entry's, when the document lists a parameter more
    than once), parameters without one keep theirs; entries that name no parameter, other
    attributes and other elements are dropped, so that the next document made from the tree
    holds the tree's own entries only. An entry whose value is not a finite decimal number
    (parseUntrustedNumber) installs the parameter's current value instead (its default when that
    is not finite either), and a value beyond the parameter's range the nearest legal one. Linear
    in the document's size. A document without such a child leaves the live tree as it is (a tree
    without a valid state would lose every later save) and returns false. */
bool installTree (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& document);
} // namespace qvstate
