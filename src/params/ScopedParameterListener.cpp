/*
 * Registers this object with the tree in the constructor and unregisters it in the destructor,
 * under the same stored identifier, so the callback can never outlive its registration. Each
 * change's new value goes straight to the stored callback.
 */
#include "params/ScopedParameterListener.h"

namespace qvp
{
ScopedParameterListener::ScopedParameterListener (juce::AudioProcessorValueTreeState& t,
                                                  const juce::String& parameterID,
                                                  Callback onChange)
    : tree (t)
    , id (parameterID)
    , callback (std::move (onChange))
{
    // The callback is invoked without a check on every change, so it must be set from the start.
    jassert (callback != nullptr);
    tree.addParameterListener (id, this);
}

ScopedParameterListener::ScopedParameterListener (const ParameterRef& parameter, Callback onChange)
    : ScopedParameterListener (*parameter.tree, parameter.id, std::move (onChange))
{
}

ScopedParameterListener::~ScopedParameterListener()
{
    tree.removeParameterListener (id, this);
}

// The identifier is ignored because each listener is registered for exactly one parameter.
void ScopedParameterListener::parameterChanged (const juce::String&, float newValue)
{
    callback (newValue);
}
} // namespace qvp
