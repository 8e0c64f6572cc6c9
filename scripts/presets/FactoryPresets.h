// The factory presets as the product ships them, made with the product's own parameter trees
// and document writer. Used by the generator that writes assets/presets and by its test.
#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

/** Each factory preset's name and its document in the indented form, in the order of the
    factory preset list. */
std::vector<std::pair<juce::String, juce::String>>
makeFactoryPresetTexts (const juce::File& assets);
