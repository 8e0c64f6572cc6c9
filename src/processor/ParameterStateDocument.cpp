#include "processor/ParameterStateDocument.h"

#include "processor/UntrustedFile.h"

#include <cmath>
#include <map>
#include <set>

namespace qvstate
{
juce::ValueTree makeParameterStateDocument (juce::AudioProcessorValueTreeState& parameters,
                                            juce::AudioProcessorValueTreeState& parametersNA,
                                            const juce::String& preset)
{
    juce::ValueTree document (kParaStateType);
    document.appendChild (parameters.copyState(), nullptr);
    document.appendChild (parametersNA.copyState(), nullptr);
    if (document.getNumChildren() > 1)
        document.getChild (1).setProperty (kPresetProperty, preset, nullptr);
    return document;
}

void setPresetOfLiveTree (juce::AudioProcessorValueTreeState& tree, const juce::String& preset)
{
    auto copy = tree.copyState();
    copy.setProperty (kPresetProperty, preset, nullptr);
    tree.replaceState (copy);
}

juce::String toSingleLineText (const juce::ValueTree& document)
{
    if (auto xml = document.createXml())
        return xml->toString (juce::XmlElement::TextFormat().singleLine());
    return {};
}

juce::String toIndentedText (const juce::ValueTree& document)
{
    if (auto xml = document.createXml())
        return xml->toString();
    return {};
}

namespace
{
const juce::Identifier kParamType{ "PARAM" }, kIdProperty{ "id" }, kValueProperty{ "value" };

/** Copies the attribute into the tree as a property when the element has it. */
void copyAttribute (const juce::XmlElement& from, const juce::Identifier& name, juce::ValueTree& to)
{
    if (from.hasAttribute (name.toString()))
        to.setProperty (name, from.getStringAttribute (name.toString()), nullptr);
}
} // namespace

juce::ValueTree stateDocumentFromXml (const juce::XmlElement& root)
{
    juce::ValueTree document (root.getTagName());
    for (const auto* treeElement : root.getChildIterator())
    {
        juce::ValueTree tree (treeElement->getTagName());
        copyAttribute (*treeElement, kPresetProperty, tree);
        for (const auto* entryElement : treeElement->getChildIterator())
        {
            if (entryElement->getTagName() != kParamType.toString())
                continue;
            juce::ValueTree entry (kParamType);
            copyAttribute (*entryElement, kIdProperty, entry);
            copyAttribute (*entryElement, kValueProperty, entry);
            tree.appendChild (entry, nullptr);
        }
        document.appendChild (tree, nullptr);
    }
    return document;
}

juce::ValueTree parseParameterStateDocument (const juce::String& text)
{
    if (auto xml = parseUntrustedXml (text))
        return stateDocumentFromXml (*xml);
    return {};
}

namespace
{
/** Identifiers of the tree's parameters in code-point order, the order in which the framework
    makes entries for them. */
juce::StringArray parameterIDs (juce::AudioProcessorValueTreeState& tree)
{
    juce::StringArray ids;
    for (auto* p : tree.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (tree.getParameter (ranged->getParameterID()) == ranged)
                ids.add (ranged->getParameterID());
    ids.sort (false);
    return ids;
}

/** A value that is not a finite number (or not a number at all) would reach the audio, and every
    later state, as the framework reads it ("5abc" as 5, "" as 0): such an entry takes the
    parameter's current value, or its default. A value beyond the range takes the nearest legal
    one. Entries that already hold a legal value stay as they are, text and all (with white space
    around a number, the number alone). */
void keepLegal (juce::RangedAudioParameter& parameter, const std::atomic<float>& current,
                juce::ValueTree& entry, const juce::Identifier& valueProperty)
{
    // Without a value the framework installs the default.
    if (!entry.hasProperty (valueProperty))
        return;
    const auto& range = parameter.getNormalisableRange();
    const auto text = entry.getProperty (valueProperty).toString();
    const auto value = parseUntrustedNumber (text);
    float legal = 0.0f;
    if (!value)
    {
        legal = current.load();
        if (!std::isfinite (legal))
            legal = range.convertFrom0to1 (parameter.getDefaultValue());
    }
    else if (*value >= double (range.start) && *value <= double (range.end))
    {
        if (text != text.trim())
            entry.setProperty (valueProperty, *value, nullptr);
        return;
    }
    else
        legal = float (*value);
    entry.setProperty (valueProperty, range.snapToLegalValue (legal), nullptr);
}
} // namespace

bool installTree (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& document)
{
    const auto saved = document.getChildWithName (tree.state.getType());
    if (!saved.isValid())
        return false;

    const auto ids = parameterIDs (tree);
    const std::set<juce::String> parameterSet (ids.begin(), ids.end());

    // A new tree of the tree's own parts: the live tree must not stay tied to the parsed document,
    // and nothing that the product does not know may stay in it (every later save would write it
    // again). The framework installs every entry that names a parameter, so of several entries for
    // one parameter the last would win, unchecked: only the first is taken, the one checked below.
    juce::ValueTree incoming (saved.getType());
    if (const auto preset = saved.getProperty (kPresetProperty).toString();
        saved.getType() == kPresetTreeType && saved.hasProperty (kPresetProperty)
        && preset.getNumBytesAsUTF8() <= kMaxPresetPathBytes)
        incoming.setProperty (kPresetProperty, preset, nullptr);
    std::map<juce::String, juce::ValueTree> taken;
    for (const auto& child : saved)
    {
        if (child.getType() != kParamType)
            continue;
        const auto id = child.getProperty (kIdProperty).toString();
        if (parameterSet.count (id) == 0 || taken.count (id) > 0)
            continue;
        juce::ValueTree entry (kParamType);
        entry.setProperty (kIdProperty, id, nullptr);
        if (child.hasProperty (kValueProperty))
            entry.setProperty (kValueProperty, child.getProperty (kValueProperty), nullptr);
        incoming.appendChild (entry, nullptr);
        taken.emplace (id, entry);
    }

    // The framework would reset a parameter that the document lacks to its default; a document
    // that does not mention a parameter must leave it as it is, so it gets an entry holding the
    // current value.
    for (const auto& id : ids)
    {
        if (const auto entry = taken.find (id); entry != taken.end())
        {
            keepLegal (*tree.getParameter (id), *tree.getRawParameterValue (id), entry->second,
                       kValueProperty);
            continue;
        }
        juce::ValueTree entry (kParamType);
        entry.setProperty (kIdProperty, id, nullptr);
        entry.setProperty (kValueProperty, tree.getRawParameterValue (id)->load(), nullptr);
        incoming.appendChild (entry, nullptr);
    }

    tree.replaceState (incoming);
    return true;
}
} // namespace qvstate
