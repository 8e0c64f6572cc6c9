/*
 * Wraps JUCE's VST3 hosting for the tests. describe scans the bundle at bundlePath and keeps the
 * first type found, and instantiate builds an instance from that description. productParameters
 * and parameterNamed search the instance's parameter list without the bypass. componentState
 * unpacks the base64 IComponent child of the host's XML state block, and pumpUntilQuiet drives the
 * message queue by hand.
 */
#include "HostedPlugin.h"

#include "support/MessagePump.h"

namespace host
{
juce::String bundlePath()
{
    const auto fromEnvironment =
        juce::SystemStats::getEnvironmentVariable ("OSTRIVO_VST3_PATH", {});
    if (fromEnvironment.isNotEmpty())
        return fromEnvironment;
    return OSTRIVO_VST3_BUNDLE;
}

juce::File applicationDataFolder()
{
#if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#else
    // Builds the File from whatever the variable holds, so an unset variable gives an empty path.
    return juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
#endif
}

std::unique_ptr<juce::PluginDescription> describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath());
    if (found.isEmpty())
        return {};
    // The scan's array owns its entries and frees them on return, so the first one is copied out.
    return std::make_unique<juce::PluginDescription> (*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (double sampleRate, int blockSize,
                                                        juce::String& error)
{
    auto description = describe();
    if (description == nullptr)
    {
        error = "the scan found no plug-in in " + bundlePath();
        return {};
    }
    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}

juce::Array<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& p)
{
    juce::Array<juce::AudioProcessorParameter*> params;
    // Keeps getParameters' order and drops only the entry that is the bypass pointer; with no
    // bypass, nothing matches null and nothing is dropped.
    for (auto* param : p.getParameters())
        if (param != p.getBypassParameter())
            params.add (param);
    return params;
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& p,
                                               const juce::String& name)
{
    for (auto* param : productParameters (p))
        if (param->getName (1024) == name)
            return param;
    return nullptr;
}
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    // Null when the block is not JUCE's binary XML; then, as with no IComponent child, the result
    // stays empty.
    auto xml =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), int (hostState.getSize()));
    juce::MemoryBlock component;
    if (xml != nullptr)
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

void pumpUntilQuiet (int quietMs, int limitMs)
{
    auto quietSince = juce::Time::getMillisecondCounter();
    const auto limit = quietSince + juce::uint32 (limitMs);
    // The subtraction is unsigned counter arithmetic. With the defaults, a message every 100 ms
    // keeps restarting the 150 ms window, so only the 1500 ms limit ends the loop.
    while (juce::Time::getMillisecondCounter() - quietSince < juce::uint32 (quietMs)
           && juce::Time::getMillisecondCounter() < limit)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            quietSince = juce::Time::getMillisecondCounter();
        else
            juce::Thread::sleep (1);
    }
}
} // namespace host
