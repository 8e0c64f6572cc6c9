/*
 * Defines the factory preset names, the preset and settings file locations, and the process-wide
 * ApplicationSettings object. get() hands out one shared instance for as long as any holder keeps
 * it, and builds a fresh one after the last holder lets go. setUpSettingsFile must run before the
 * tooltip accessors find a file. It links a user file to an all-users fallback file, then derives
 * the preset folder from the user file's location.
 */
#include "processor/ApplicationSettings.h"

// The array type fixes the count at 35; the constructor copies every entry, in this order, into
// factoryPresetNames.
const std::array<const char*, 35> kFactoryPresetNames{
    "Default",
    "4 Peak Boost Boomer",
    "4 Peak Boost Ducker",
    "4 Peak Cut Boomer",
    "4 Peak Cut Ducker",
    "4 Peak Flat Boomer",
    "4 Peak Flat Ducker",
    "Low Boost Boom - Mid Boost Duck",
    "Low Boost Boom - Mid Cut Boom",
    "Low Boost Boom - Mid Cut Duck",
    "Low Boost Boom - Mid Flat Boom",
    "Low Boost Boom - Mid Flat Duck",
    "Low Boost Duck - Mid Boost Boom",
    "Low Boost Duck - Mid Cut Boom",
    "Low Boost Duck - Mid Cut Duck",
    "Low Boost Duck - Mid Flat Boom",
    "Low Boost Duck - Mid Flat Duck",
    "Low Cut Boom - Mid Boost Boom",
    "Low Cut Boom - Mid Boost Duck",
    "Low Cut Boom - Mid Cut Duck",
    "Low Cut Boom - Mid Flat Boom",
    "Low Cut Boom - Mid Flat Duck",
    "Low Cut Duck - Mid Boost Boom",
    "Low Cut Duck - Mid Boost Duck",
    "Low Cut Duck - Mid Cut Boom",
    "Low Cut Duck - Mid Flat Boom",
    "Low Cut Duck - Mid Flat Duck",
    "Low Flat Boom - Mid Boost Boom",
    "Low Flat Boom - Mid Boost Duck",
    "Low Flat Boom - Mid Cut Boom",
    "Low Flat Boom - Mid Cut Duck",
    "Low Flat Boom - Mid Flat Duck",
    "Low Flat Duck - Mid Boost Boom",
    "Low Flat Duck - Mid Boost Duck",
    "Low Flat Duck - Mid Flat Boom",
};

namespace
{
const juce::String kMakerName{ "Tessmar" };
const juce::String kProductName{ "Ostrivo" };
const juce::String kTipKey{ "tip" };

juce::File appData()
{
    return userApplicationDataFolder();
}
} // namespace

juce::File userApplicationDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework reads only user-dirs.dirs; the XDG base-directory variable comes first.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An empty or relative XDG_CONFIG_HOME is ignored and the framework's folder is used instead.
    if (juce::File::isAbsolutePath (configHome))
        return juce::File (configHome);
#endif
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

// Computed once, during static initialisation, so a later change to the environment does not move
// these folders.
const juce::File kProductFolder = appData()
                                      .getChildFile ("Audio")
                                      .getChildFile ("Presets")
                                      .getChildFile (kMakerName)
                                      .getChildFile (kProductName);
const juce::File kUIFile = kProductFolder.getChildFile ("ui.xml");
const juce::File kSharedSettingsFolder = appData()
                                             .getChildFile ("Audio")
                                             .getChildFile ("Presets")
                                             .getChildFile (kMakerName)
                                             .getChildFile ("Shared Settings");

ApplicationSettings::ApplicationSettings()
{
    for (auto* name : kFactoryPresetNames)
        factoryPresetNames.add (name);
}

// The weak pointer keeps nothing alive by itself. The spin lock makes the check-and-create step
// atomic, so two threads racing on first use get the same object.
std::shared_ptr<ApplicationSettings> ApplicationSettings::get()
{
    static juce::SpinLock lock;
    static std::weak_ptr<ApplicationSettings> instance;

    const juce::SpinLock::ScopedLockType scoped (lock);
    if (auto live = instance.lock())
        return live;

    auto created = std::make_shared<ApplicationSettings>();
    instance = created;
    return created;
}

juce::PropertiesFile::Options ApplicationSettings::settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = kProductName;
    options.filenameSuffix = "settings";
#if JUCE_WINDOWS || JUCE_MAC
    options.folderName = kMakerName + "/" + kProductName;
#else
    // The framework would put the file under a hidden folder in the home on Linux; the user's
    // application-data folder is where the presets live too, so the file goes beside them.
    options.folderName =
        appData().getChildFile (kMakerName).getChildFile (kProductName).getFullPathName();
#endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Changes are written back three seconds after a setValue rather than at once.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

void ApplicationSettings::setUpSettingsFile()
{
    // Only the first call builds the files; later calls leave userSettings pointing at the same
    // object for every holder.
    if (userSettingsFile == nullptr)
    {
        // The framework's properties file would read the file itself, following a document
        // type's SYSTEM name and opening a FIFO in blocking mode: these read it through the gate.
        auto options = settingsFileOptions();
        // Only commonToAllUsers differs between the two files, so they share name, suffix and
        // format and differ only in location.
        options.commonToAllUsers = true;
        const juce::StringArray keys{ kTipKey };
        commonSettingsFile = std::make_unique<qvstate::SettingsFile> (options, keys);
        options.commonToAllUsers = false;
        userSettingsFile = std::make_unique<qvstate::SettingsFile> (options, keys);
        // Lookups that miss in the user file fall through to the all-users file, to which the user
        // file holds a raw pointer.
        userSettingsFile->setFallbackPropertySet (commonSettingsFile.get());
        userSettings = userSettingsFile.get();
    }
    // This runs on every call, so a removed preset folder is created again; a failed creation
    // still leaves presetFolder set.
    presetFolder = userSettings->getFile().getParentDirectory().getChildFile ("Presets");
    (void) presetFolder.createDirectory();
}

bool ApplicationSettings::getTooltipsOn() const
{
    // Only a stored "1" in any case counts as on. A missing key yields an empty string and so off,
    // as does a call made before setUpSettingsFile.
    return userSettings != nullptr && userSettings->getValue (kTipKey, {}).equalsIgnoreCase ("1");
}

void ApplicationSettings::setTooltipsOn (bool on)
{
    // Before setUpSettingsFile the switch is dropped. A stored var(true) is written as "1", which
    // getTooltipsOn reads back as on.
    if (userSettings != nullptr)
        userSettings->setValue (kTipKey, juce::var (on));
}
