/*
 * Loads a named file from the directory given by OSTRIVO_ASSETS_DIR.
 */
#include "TestSupport.h"

namespace testing_support
{
juce::String readAsset (const juce::String& fileName)
{
    return juce::File (OSTRIVO_ASSETS_DIR).getChildFile (fileName).loadFileAsString();
}
} // namespace testing_support
