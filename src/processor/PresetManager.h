// Loads factory presets and user preset files into the automatable and non-automatable trees,
// saves the trees as user preset files, remembers the current preset, and keeps the table of
// embedded resources through which other parts find embedded text files by file name. Loads run
// on the message thread or on the thread that constructs the processor, saves on the message
// thread; the flags and the current preset may be read from any thread.
#pragma once

#include "processor/ApplicationSettings.h"
#include "processor/PresetSaving.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qvstate
{
/** One embedded resource: its name, its original file name and its bytes (zero-terminated). */
struct ResourceRecord
{
    juce::String name;
    juce::String originalFilename;
    const char* data = nullptr;
    juce::int64 size = 0;
};

class PresetManager
{
public:
    PresetManager (juce::AudioProcessorValueTreeState& parameters,
                   juce::AudioProcessorValueTreeState& parametersNA);

    /** Loads a factory preset by its exact name, or a preset file by its path (relative paths
        from the working folder). Any failure leaves the trees and the current preset as they
        were. */
    void loadPreset (const juce::String& nameOrPath);

    /** Saves the two trees as a user preset file, asking through dialogs for the name and, when
        a file of that name exists where the preset goes, for leave to replace it. Returns at
        once; the dialogs run asynchronously and onFinished gets the outcome when the flow ends.
        A refused name, a declined overwrite and a failed write change nothing; after a write
        the current preset becomes the new file. If the preset manager or the dialogs are
        destroyed while a dialog is open, the flow is abandoned without touching either and
        onFinished is not called. Message thread only. */
    void savePreset (PresetSaveDialogs& dialogs,
                     std::function<void (PresetSaveOutcome)> onFinished = {});

    /** The text of the embedded file with exactly this name, up to its first zero byte; empty
        when there is none. */
    juce::String findResourceText (const juce::String& fileName) const;

    /** The full path of the preset loaded or saved last (for a factory preset, the working
        folder joined with "<name>.preset"), with any character that no document can carry
        replaced (withCharactersDocumentsCarry), since every later state holds it. Copied under a
        lock: the host may save its state while another thread assigns it. */
    juce::String getCurrentPreset() const;
    void setCurrentPreset (const juce::String& path);

    /** The parameter-state document of both trees and the current preset, taken in one step
        under the trees' lock: a load or a restore on another thread lands before or after it,
        never in between. Any thread but the audio thread. */
    juce::ValueTree makeStateDocument();

    /** Installs a host state: both trees, the preset that the non-automatable tree then names
        and whether that is a factory preset, in one step under the trees' lock. A document
        without one of the trees leaves that tree as it is. Any thread but the audio thread. */
    void installState (const juce::ValueTree& document);

    /** True while a preset load or a host-state restore replaces the saved trees. Any thread. */
    bool isReplacingTrees() const noexcept { return treeReplacements.load() > 0; }

    /** How many replacements of the saved trees are under way (0 while none is). Any thread. */
    const std::atomic<int>& getTreeReplacementsUnderWay() const noexcept
    {
        return treeReplacements;
    }

    /** How many replacements of the saved trees have begun so far: work scheduled before one must
        not overwrite what it brought. Any thread. */
    const std::atomic<juce::uint32>& getTreeReplacementCount() const noexcept
    {
        return treeReplacementCount;
    }

    /** Marks a replacement of the saved trees for its lifetime. */
    class ScopedTreeReplacement
    {
    public:
        explicit ScopedTreeReplacement (PresetManager& m)
            : manager (m)
        {
            ++manager.treeReplacements;
            ++manager.treeReplacementCount;
        }
        ~ScopedTreeReplacement() { --manager.treeReplacements; }

    private:
        PresetManager& manager;
        JUCE_DECLARE_NON_COPYABLE (ScopedTreeReplacement)
    };

    /** Whether the current preset's file name without extension is a factory preset name. */
    bool isFactoryPresetName (const juce::String& path) const;

    /** Set at the end of every load that replaced the trees; the editor takes it back. */
    std::atomic<bool> hasLoaded{ false };
    /** True while loadPreset runs (nested loads keep it true until the outermost returns). */
    std::atomic<bool> isLoading{ false };
    /** Resynchronises the engine's automatic attack and release helpers; set by the processor. */
    std::function<void()> syncParamHelpersAfterPresetLoad = [] {};
    std::vector<ResourceRecord> resources;
    std::shared_ptr<ApplicationSettings> settings;
    /** Whether the current preset is taken to be a factory preset (decides where a save goes). */
    std::atomic<bool> isFactoryPreset{ true };

private:
    struct SaveFlow;
    void saveUnderName (const juce::String& name, const std::shared_ptr<SaveFlow>& flow);
    void writePreset (const juce::File& target, const std::shared_ptr<SaveFlow>& flow);
    bool replaceTrees (const juce::ValueTree& document);

    juce::AudioProcessorValueTreeState& parameters;
    juce::AudioProcessorValueTreeState& parametersNA;

    /** Held by every step that reads or replaces the saved trees together with the current
        preset (loads, restores, saves, setting the current preset on the live tree), so that
        each is one step. Never taken on the audio thread. */
    juce::CriticalSection treeLock;

    std::atomic<int> treeReplacements{ 0 };
    std::atomic<juce::uint32> treeReplacementCount{ 0 };

    mutable juce::SpinLock currentPresetLock;
    juce::String currentPreset;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetManager)
    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
} // namespace qvstate
