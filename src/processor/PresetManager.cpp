#include "processor/PresetManager.h"

#include "processor/EmbeddedResources.h"
#include "processor/ParameterStateDocument.h"

namespace qvstate
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parametersToUse,
                              juce::AudioProcessorValueTreeState& parametersNAToUse)
    : settings (ApplicationSettings::get())
    , parameters (parametersToUse)
    , parametersNA (parametersNAToUse)
{
    resources.reserve (embeddedResourceCount());
    for (size_t i = 0; i < embeddedResourceCount(); ++i)
    {
        ResourceRecord record;
        const char* name = embeddedResourceName (i);
        const char* file = embeddedResourceFilename (i);
        record.name = name != nullptr ? juce::String (name) : juce::String();
        record.originalFilename = file != nullptr ? juce::String (file) : juce::String();
        int size = 0;
        record.data = findEmbeddedResource (name, size);
        record.size = size;
        resources.push_back (record);
    }
}

juce::String PresetManager::findResourceText (const juce::String& fileName) const
{
    for (const auto& record : resources)
    {
        if (record.originalFilename != fileName)
            continue;
        if (record.data == nullptr || record.size <= 0)
            return {};
        // Each byte is one character, up to the first zero byte.
        const auto* bytes = reinterpret_cast<const unsigned char*> (record.data);
        juce::String text;
        text.preallocateBytes (size_t (record.size));
        for (juce::int64 i = 0; i < record.size && bytes[i] != 0; ++i)
            text += juce::juce_wchar (bytes[i]);
        return text;
    }
    return {};
}

juce::String PresetManager::getCurrentPreset() const
{
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    return currentPreset;
}

void PresetManager::setCurrentPreset (const juce::String& path)
{
    juce::String old;
    {
        const juce::SpinLock::ScopedLockType lock (currentPresetLock);
        old = std::exchange (currentPreset, path);
    }
    // the old text is released outside the lock
}

bool PresetManager::isFactoryPresetName (const juce::String& path) const
{
    const auto name =
        juce::File::getCurrentWorkingDirectory().getChildFile (path).getFileNameWithoutExtension();
    return path.isNotEmpty() && settings->factoryPresetNames.contains (name, false);
}

bool PresetManager::replaceTrees (const juce::ValueTree& document)
{
    if (!document.isValid())
        return false;
    const ScopedTreeReplacement replacing (*this);
    // A document without one of the trees leaves that tree as it is.
    const bool replacedParameters = installTree (parameters, document);
    const bool replacedNA = installTree (parametersNA, document);
    return replacedParameters || replacedNA;
}

void PresetManager::loadPreset (const juce::String& nameOrPath)
{
    if (nameOrPath.isEmpty())
        return;

    const bool wasLoading = isLoading.exchange (true);
    isFactoryPreset = true;

    if (settings->factoryPresetNames.contains (nameOrPath, false))
    {
        const auto key = nameOrPath + ".preset";
        if (replaceTrees (parseParameterStateDocument (findResourceText (key))))
        {
            setCurrentPreset (
                juce::File::getCurrentWorkingDirectory().getChildFile (key).getFullPathName());
            hasLoaded = true;
        }
    }
    else
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath);
        if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        {
            juce::ValueTree document;
            if (auto xml = juce::parseXML (file))
                document = juce::ValueTree::fromXml (*xml);
            if (replaceTrees (document))
            {
                setCurrentPreset (file.getFullPathName());
                isFactoryPreset = false;
                hasLoaded = true;
            }
        }
    }

    isLoading = wasLoading;
}
} // namespace qvstate
