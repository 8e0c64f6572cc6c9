// The process-wide settings object shared by every plug-in instance in one process: the settings
// file (key "tip"), the user preset folder and the factory preset names. Created on first use and
// destroyed when the last holder lets go; get() may be called from any thread.
#pragma once

#include "processor/SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <memory>

/** The user's application-data folder: on Linux $XDG_CONFIG_HOME, else ~/.config. */
juce::File userApplicationDataFolder();

/** The 35 factory presets, "Default" first; each is also an embedded "<name>.preset". */
extern const std::array<const char*, 35> kFactoryPresetNames;

/** <appdata>/Audio/Presets/Tessmar/Ostrivo: the folder of "ui.xml". */
extern const juce::File kProductFolder;
/** kProductFolder/ui.xml, read at start-up as a settings file (the plug-in uses none of its
    values) and never written. */
extern const juce::File kUIFile;
/** <appdata>/Audio/Presets/Tessmar/Shared Settings: exported colour and control settings. */
extern const juce::File kSharedSettingsFolder;

class ApplicationSettings
{
public:
    /** The process's object; a new one when no live one exists. */
    static std::shared_ptr<ApplicationSettings> get();

    /** Reads the user settings file (with the all-users file as its fallback) through the
        outside-input gate, and creates the user preset folder "Presets" beside it. Repeated by
        every processor construction; after the first only the folder creation is attempted
        again. */
    void setUpSettingsFile();

    /** The settings file's options: "Ostrivo.settings" in <appdata>/Tessmar/Ostrivo. */
    static juce::PropertiesFile::Options settingsFileOptions();

    /** The tooltip switch: the settings file's "tip" ("1" or "0"); off without the file or the
        key. The editor's info button and its settings page both show and set it. Message
        thread. */
    bool getTooltipsOn() const;
    /** Stores the tooltip switch; the file tells its change listeners (every open editor). */
    void setTooltipsOn (bool on);

    /** The user settings file; null until setUpSettingsFile. */
    qvstate::SettingsFile* userSettings = nullptr;
    juce::File presetFolder;
    juce::StringArray factoryPresetNames;

    ApplicationSettings();

private:
    // The all-users file is the user file's read fallback, so it goes last.
    std::unique_ptr<qvstate::SettingsFile> commonSettingsFile, userSettingsFile;

    JUCE_DECLARE_NON_COPYABLE (ApplicationSettings)
};
