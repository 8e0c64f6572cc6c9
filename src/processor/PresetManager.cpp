/*
 * Keeps both parameter trees and the current preset path in step through loads, host restores and
 * saves. The constructor copies the embedded-resource table once, and a factory preset's text is
 * found there by file name. A user preset file is read through the untrusted-file parser. Both
 * kinds of load go through replaceTrees under treeLock while a ScopedTreeReplacement marks the
 * change. A save is a chain of dialog callbacks sharing one SaveFlow: askForName, then
 * saveUnderName, possibly confirmOverwrite, then writePreset.
 */
#include "processor/PresetManager.h"

#include "processor/EmbeddedResources.h"
#include "processor/ParameterStateDocument.h"
#include "processor/UntrustedFile.h"

namespace qvstate
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parametersToUse,
                              juce::AudioProcessorValueTreeState& parametersNAToUse)
    : settings (ApplicationSettings::get())
    , parameters (parametersToUse)
    , parametersNA (parametersNAToUse)
{
    resources.reserve (embeddedResourceCount());
    for (size_t i = 0; i < embeddedResourceCount(); ++i)
    {
        ResourceRecord record;
        const char* name = embeddedResourceName (i);
        const char* file = embeddedResourceFilename (i);
        record.name = name != nullptr ? juce::String (name) : juce::String();
        record.originalFilename = file != nullptr ? juce::String (file) : juce::String();
        int size = 0;
        // The lookup fills size; data and size are stored as returned, so findResourceText checks
        // both before reading.
        record.data = findEmbeddedResource (name, size);
        record.size = size;
        resources.push_back (record);
    }
}

juce::String PresetManager::findResourceText (const juce::String& fileName) const
{
    for (const auto& record : resources)
    {
        // Only the first record with exactly this original file name is used; a later duplicate is
        // never reached.
        if (record.originalFilename != fileName)
            continue;
        if (record.data == nullptr || record.size <= 0)
            return {};
        // Each byte is one character, up to the first zero byte.
        const auto* bytes = reinterpret_cast<const unsigned char*> (record.data);
        juce::String text;
        text.preallocateBytes (size_t (record.size));
        // Each byte is widened on its own, not decoded as UTF-8, so byte 0xE9 becomes U+00E9;
        // reading stops at size or the first zero byte, whichever comes first.
        for (juce::int64 i = 0; i < record.size && bytes[i] != 0; ++i)
            text += juce::juce_wchar (bytes[i]);
        return text;
    }
    return {};
}

juce::String PresetManager::getCurrentPreset() const
{
    const juce::SpinLock::ScopedLockType lock (currentPresetLock);
    return currentPreset;
}

void PresetManager::setCurrentPreset (const juce::String& path)
{
    // Every state saved later holds it: as a document can carry it.
    juce::String old, preset = withCharactersDocumentsCarry (path);
    {
        const juce::SpinLock::ScopedLockType lock (currentPresetLock);
        old = std::exchange (currentPreset, std::move (preset));
    }
    // the old text is released outside the lock
}

juce::ValueTree PresetManager::makeStateDocument()
{
    // getCurrentPreset takes the spin lock inside treeLock, so the trees and the preset are read
    // as one step against loads and restores.
    const juce::ScopedLock lock (treeLock);
    return makeParameterStateDocument (parameters, parametersNA, getCurrentPreset());
}

void PresetManager::installState (const juce::ValueTree& document)
{
    const juce::ScopedLock lock (treeLock);
    {
        // The replacement counters are raised only while the trees are installed; the preset is
        // read after this scope, still under treeLock.
        const ScopedTreeReplacement replacing (*this);
        installTree (parameters, document);
        installTree (parametersNA, document);
    }
    // Read back from the installed tree, not from the document: a document without the
    // non-automatable tree keeps the preset that tree already named.
    const auto preset = parametersNA.state.getProperty (kPresetProperty).toString();
    setCurrentPreset (preset);
    isFactoryPreset = isFactoryPresetName (preset);
}

bool PresetManager::isFactoryPresetName (const juce::String& path) const
{
    const auto name = presetNameOf (path);
    // Case-sensitive match of the bare name, so "Default.preset" matches only a factory name
    // spelled "Default".
    return name.isNotEmpty() && settings->factoryPresetNames.contains (name, false);
}

/** One save in progress. Every step runs from a dialog's callback and goes on only while the
    preset manager and the dialogs both still exist. */
struct PresetManager::SaveFlow
{
    juce::WeakReference<PresetManager> manager;
    juce::WeakReference<PresetSaveDialogs> dialogs;
    std::function<void (PresetSaveOutcome)> onFinished;

    // Each step checks both weak references; if either object is gone, the flow ends without
    // calling onFinished.
    bool alive() const { return manager != nullptr && dialogs != nullptr; }

    void end (PresetSaveOutcome outcome) const
    {
        if (!alive())
            return abandon();
        // The dialogs hear first, so the name dialog can close before the caller sees the outcome.
        dialogs->finished();
        if (onFinished)
            onFinished (outcome);
    }

    /** What is gone is not touched; the caller is not told, since it may be gone too. */
    void abandon() const
    {
        if (auto* d = dialogs.get())
            d->finished();
    }
};

void PresetManager::savePreset (PresetSaveDialogs& dialogs,
                                std::function<void (PresetSaveOutcome)> onFinished)
{
    // Each pending callback holds a shared copy, so the flow lives until the last callback has run
    // or been dropped.
    auto flow = std::make_shared<SaveFlow>();
    flow->manager = this;
    flow->dialogs = &dialogs;
    flow->onFinished = std::move (onFinished);

    dialogs.askForName (presetNameOf (getCurrentPreset()),
                        [flow] (bool save, const juce::String& name)
                        {
                            if (!flow->alive())
                                return flow->abandon();
                            if (!save)
                                return flow->end (PresetSaveOutcome::cancelled);
                            flow->manager->saveUnderName (name, flow);
                        });
}

void PresetManager::saveUnderName (const juce::String& name, const std::shared_ptr<SaveFlow>& flow)
{
    // Safe to dereference only because every caller has just checked alive().
    auto& dialogs = *flow->dialogs;
    // Exactly, letter case included: "default" is a user's name.
    if (settings->factoryPresetNames.contains (name, false))
        return dialogs.refuseFactoryName ([flow]
                                          { flow->end (PresetSaveOutcome::refusedFactoryName); });

    // With preset folder /u/p and current preset /u/p/Bass/a.preset (not factory), the save goes
    // to /u/p/Bass; while a factory preset is current it goes to /u/p.
    const auto folder =
        presetSaveFolder (settings->presetFolder, getCurrentPreset(), isFactoryPreset.load());
    auto problem = problemWithPresetName (name);
    const auto target = folder.getChildFile (name + ".preset");
    // A second guard after the name check: the target's parent must be exactly the chosen folder.
    if (problem.isEmpty() && target.getParentDirectory() != folder)
        problem = "A preset name cannot lead out of the preset folder.";
    if (problem.isNotEmpty())
        return dialogs.showProblem ("Invalid preset name", problem,
                                    [flow] { flow->end (PresetSaveOutcome::refusedName); });

    // Asked about the file that would actually be replaced, wherever the preset goes.
    if (target.existsAsFile())
        return dialogs.confirmOverwrite (
            [flow, target] (bool replace)
            {
                if (!flow->alive())
                    return flow->abandon();
                if (!replace)
                    return flow->end (PresetSaveOutcome::declinedOverwrite);
                // The answer arrives later, so the manager is reached through the checked weak
                // reference, not this.
                flow->manager->writePreset (target, flow);
            });

    writePreset (target, flow);
}

void PresetManager::writePreset (const juce::File& target, const std::shared_ptr<SaveFlow>& flow)
{
    const auto name = target.getFileNameWithoutExtension();
    juce::String text;
    {
        const juce::ScopedLock lock (treeLock);
        // The file records the bare typed name as its preset, while the current preset becomes the
        // full path below.
        text = toIndentedText (makeParameterStateDocument (parameters, parametersNA, name));
    }
    // An empty text means the document could not be turned into text, so the disk is not touched.
    auto result = text.isEmpty() ? juce::Result::fail ("The preset could not be prepared.")
                                 : replaceFileWithText (target, text);
    if (result.failed())
        return flow->dialogs->showProblem ("Preset not saved",
                                           "The preset could not be written to\n"
                                               + target.getFullPathName() + "\n\n"
                                               + result.getErrorMessage(),
                                           [flow] { flow->end (PresetSaveOutcome::writeFailed); });

    // Only a complete file becomes the current preset.
    {
        // Reached only after a complete write; the live tree and the current preset change
        // together under treeLock.
        const juce::ScopedLock lock (treeLock);
        setPresetOfLiveTree (parametersNA, name);
        setCurrentPreset (target.getFullPathName());
    }
    flow->end (PresetSaveOutcome::saved);
}

bool PresetManager::replaceTrees (const juce::ValueTree& document)
{
    if (!document.isValid())
        return false;
    const ScopedTreeReplacement replacing (*this);
    // A document without one of the trees leaves that tree as it is.
    const bool replacedParameters = installTree (parameters, document);
    // Both installs run before the results are combined, so a document lacking the first tree
    // still installs the second.
    const bool replacedNA = installTree (parametersNA, document);
    return replacedParameters || replacedNA;
}

void PresetManager::loadPreset (const juce::String& nameOrPath)
{
    if (nameOrPath.isEmpty())
        return;

    // The previous value is kept so that a nested load restores true, not false, when it returns.
    const bool wasLoading = isLoading.exchange (true);

    // The trees, the current preset and its kind change as one step under the trees' lock.
    if (settings->factoryPresetNames.contains (nameOrPath, false))
    {
        const auto key = nameOrPath + ".preset";
        const juce::ScopedLock lock (treeLock);
        // If the document is invalid or neither tree is installed, the preset, its kind and
        // hasLoaded stay unchanged.
        if (replaceTrees (parseParameterStateDocument (findResourceText (key))))
        {
            // A factory preset's path is the working folder joined with "<name>.preset", the form
            // getCurrentPreset describes.
            setCurrentPreset (
                juce::File::getCurrentWorkingDirectory().getChildFile (key).getFullPathName());
            isFactoryPreset = true;
            hasLoaded = true;
        }
    }
    else
    {
        // A relative path resolves against the working folder; an absolute one is used as it is.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath);
        if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        {
            // A preset file is outside input: read with a cap, never through the file itself.
            juce::ValueTree document;
            // The file is parsed before treeLock is taken, so a slow read does not hold up a state
            // save on another thread.
            if (auto xml = parseUntrustedXmlFile (file))
                document = stateDocumentFromXml (*xml);
            const juce::ScopedLock lock (treeLock);
            if (replaceTrees (document))
            {
                setCurrentPreset (file.getFullPathName());
                isFactoryPreset = false;
                hasLoaded = true;
            }
        }
    }

    isLoading = wasLoading;
}
} // namespace qvstate
