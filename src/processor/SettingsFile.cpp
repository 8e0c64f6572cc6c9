#include "processor/SettingsFile.h"

#include "processor/UntrustedFile.h"

namespace qvstate
{
namespace
{
const juce::String kFileTag{ "PROPERTIES" }, kValueTag{ "VALUE" }, kNameAttribute{ "name" },
    kValueAttribute{ "val" };
} // namespace

SettingsFile::SettingsFile (const juce::PropertiesFile::Options& o, const juce::StringArray& keys)
    : SettingsFile (o.getDefaultFile(), o, keys)
{
}

SettingsFile::SettingsFile (const juce::File& f, const juce::PropertiesFile::Options& o,
                            const juce::StringArray& keys)
    : juce::PropertySet (o.ignoreCaseOfKeyNames)
    , file (f)
    , options (o)
{
    load (keys);
}

SettingsFile::~SettingsFile()
{
    saveIfNeeded();
}

void SettingsFile::load (const juce::StringArray& keys)
{
    // A missing file is refused too: both give no values.
    const auto root = parseUntrustedXmlFile (file);
    if (root == nullptr || !root->getTagName().equalsIgnoreCase (kFileTag))
        return;
    for (const auto* e : root->getChildIterator())
    {
        if (!e->getTagName().equalsIgnoreCase (kValueTag))
            continue;
        // Each value found goes into a list searched through for its key: only the product's few
        // keys are taken, so that the list stays as short as they are.
        const auto name = e->getStringAttribute (kNameAttribute);
        if (name.isEmpty() || !keys.contains (name, options.ignoreCaseOfKeyNames))
            continue;
        // A value that is a document of its own is stored as the element's child.
        const auto* child = e->getFirstChildElement();
        getAllProperties().set (name,
                                child != nullptr ? child->toString (
                                    juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                 : e->getStringAttribute (kValueAttribute));
    }
}

bool SettingsFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return !needsWriting || save();
}

bool SettingsFile::needsToBeSaved() const
{
    const juce::ScopedLock sl (getLock());
    return needsWriting;
}

bool SettingsFile::save()
{
    const juce::ScopedLock sl (getLock());
    stopTimer();
    if (options.doNotSave || file == juce::File() || file.isDirectory()
        || !file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement doc (kFileTag);
    const auto& values = getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = doc.createNewChildElement (kValueTag);
        e->setAttribute (kNameAttribute, values.getAllKeys()[i]);
        // A value that reads as a document is stored as one (the framework's form); values came
        // from the file, so they go through the gate too.
        if (auto child = parseUntrustedXml (values.getAllValues()[i]))
            e->addChildElement (child.release());
        else
            e->setAttribute (kValueAttribute, values.getAllValues()[i]);
    }
    if (!doc.writeTo (file, {}))
        return false;
    needsWriting = false;
    return true;
}

void SettingsFile::propertyChanged()
{
    sendChangeMessage();
    {
        const juce::ScopedLock sl (getLock());
        needsWriting = true;
    }
    if (options.millisecondsBeforeSaving > 0)
        startTimer (options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void SettingsFile::timerCallback()
{
    saveIfNeeded();
}
} // namespace qvstate
