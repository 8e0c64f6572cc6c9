#include "host/HostedPlugin.h"

namespace
{
juce::String& pluginPath()
{
    static juce::String path (OSTRIVO_VST3_BUNDLE);
    return path;
}
} // namespace

juce::String hostedPluginPath()
{
    return pluginPath();
}

void setHostedPluginPath (const juce::String& path)
{
    pluginPath() = path;
}
