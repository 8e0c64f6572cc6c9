// Writes the factory presets into assets/presets: MakePresets <assets folder>.
#include "FactoryPresets.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <assets folder>\n";
        return 2;
    }
    // Keeps JUCE's message infrastructure initialised for the whole run.
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File assets (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto folder = assets.getChildFile ("presets");
    // Also succeeds when the folder already exists. Exit code 2 means a usage error and 1 a
    // failure to write.
    if (!folder.createDirectory())
        return 1;

    for (const auto& [name, text] : makeFactoryPresetTexts (assets))
    {
        const auto file = folder.getChildFile (name + ".preset");
        // Overwrites the file as plain text without a byte order mark; the first failure stops the
        // run.
        if (!file.replaceWithText (text, false, false, nullptr))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
