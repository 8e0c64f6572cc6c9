// A settings file of named values in the framework's properties-file form (a "PROPERTIES" root
// with one "VALUE" child per value), read once, when it is made, through the outside-input gate:
// a file that the gate refuses (not a regular file, too large, a document type, too deep, not
// XML) is left as it is on disk and gives no values. Of the file's values only those under the
// keys the product reads are taken, in one pass (a file may hold any number of other keys). Written
// as the framework's properties file writes its XML form, a delay after a change and when the
// object goes. Made on any thread; its values are read and set, and it saves, on the message
// thread. Its change listeners hear of every change of a value, as those of the framework's
// properties file do.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace qvstate
{
class SettingsFile : public juce::PropertySet, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    /** The file that the options name (juce::PropertiesFile::Options::getDefaultFile), with the
        values of these keys read from it. */
    SettingsFile (const juce::PropertiesFile::Options& options, const juce::StringArray& keys);
    /** The file given, with the values of these keys read from it (the last one of a key that
        the file holds more than once); the options set the save delay, whether it may save and
        the case of keys. Only the XML form is read and written. */
    SettingsFile (const juce::File& file, const juce::PropertiesFile::Options& options,
                  const juce::StringArray& keys);
    /** Saves when a value changed since the last save. */
    ~SettingsFile() override;

    const juce::File& getFile() const noexcept { return file; }

    /** Saves when a value changed since the last save; true when nothing needed saving or the
        save succeeded. */
    bool saveIfNeeded();
    /** Writes every value now; false when the options forbid saving or the file cannot be
        written. */
    bool save();
    bool needsToBeSaved() const;

protected:
    void propertyChanged() override;

private:
    void timerCallback() override;
    void load (const juce::StringArray& keys);

    const juce::File file;
    const juce::PropertiesFile::Options options;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE (SettingsFile)
};
} // namespace qvstate
