#include "processor/ParameterStateDocument.h"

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

juce::ValueTree parseParameterStateDocument (const juce::String& text)
{
    if (auto xml = juce::parseXML (text))
        return juce::ValueTree::fromXml (*xml);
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
} // namespace

bool installTree (juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& document)
{
    const auto saved = document.getChildWithName (tree.state.getType());
    if (!saved.isValid())
        return false;

    // A copy without a parent: the live tree must not stay tied to the parsed document.
    auto incoming = saved.createCopy();

    // The framework would reset a parameter that the document lacks to its default; a document
    // that does not mention a parameter must leave it as it is, so it gets an entry holding the
    // current value.
    static const juce::Identifier paramType{ "PARAM" }, idProperty{ "id" },
        valueProperty{ "value" };
    for (const auto& id : parameterIDs (tree))
    {
        if (incoming.getChildWithProperty (idProperty, id).isValid())
            continue;
        juce::ValueTree entry (paramType);
        entry.setProperty (idProperty, id, nullptr);
        entry.setProperty (valueProperty, tree.getRawParameterValue (id)->load(), nullptr);
        incoming.appendChild (entry, nullptr);
    }

    tree.replaceState (incoming);
    return true;
}
} // namespace qvstate
