// OneParaVals: the frequency model behind automatic attack (or release). It listens to its model
// tree ("Bands" with one "Vals" per detection band, "CrossPoints" with one "Cross" per crossover)
// and gives, for a band frequency, the main time, target time, peak and RMS smoothing and mix.
// Threads: construction, the tree callbacks and lookUp on the message thread; adoptNewValues on
// the audio thread once per block (it never waits: when the lock is busy it retries next block).
#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <vector>

class OneParaVals : public juce::ValueTree::Listener
{
public:
    /** One row of the model, or a blend of two neighbouring rows. */
    struct Row
    {
        float main = 0.0f;
        float target = 0.0f;
        float peak = 0.0f;
        float rms = 0.0f;
        float mix = 0.0f;
    };

    /** Listens to tree (the model's child of the engine's "CrestFreqParams") for a model of
        numBands detection bands: numBands - 1 crossovers. All values start at 0. */
    OneParaVals (const juce::String& name, juce::ValueTree tree, size_t numBands = 4);
    ~OneParaVals() override;

    const juce::String& getName() const noexcept { return paraName; }

    void valueTreePropertyChanged (juce::ValueTree& tree,
                                   const juce::Identifier& property) override;

    /** Audio thread, once per block: takes over values changed since the last call. Returns
        true when it did. Allocates nothing. */
    bool adoptNewValues() noexcept;

    /** Message thread: the model's values at band frequency freqHz, from the values the audio
        thread has adopted. Below the first crossover's lower bound row 0, between the bounds of
        crossover k a linear blend of rows k and k + 1, and so on; at or above the last bound the
        last row. */
    Row lookUp (float freqHz) const;

    /** A model tree of the given type for numBands detection bands, every value the integer 0:
        "Bands" with numBands "Vals" (main, target, peak, rms, mix), then "CrossPoints" with
        numBands - 1 "Cross" (val, fade). */
    static juce::ValueTree createModelTree (const juce::Identifier& type, size_t numBands = 4);

    /** Sets every property that destination's grandchildren have to the same property of the
        source's grandchild at the same position (void where the source lacks it). Extra nodes
        and properties of the source are ignored. */
    static void copyModelValues (juce::ValueTree destination, const juce::ValueTree& source);

    /** copyModelValues from the model's XML text ("def_att.xml", "def_rel.xml"); text that does
        not parse leaves every value void (read as 0). */
    static void loadModelText (juce::ValueTree destination, const juce::String& xmlText);

private:
    juce::CriticalSection paraLock;
    juce::String paraName;
    std::vector<float> crossVals, newCrossVals;
    std::vector<float> mainVals, newMainVals;
    std::vector<float> targetVals, newTargetVals;
    std::vector<float> peakVals, newPeakVals;
    std::vector<float> rmsVals, newRmsVals;
    std::vector<float> mixVals, newMixVals;
    std::atomic<bool> toUpdate{ false };
    juce::ValueTree paraTree;

    JUCE_DECLARE_NON_COPYABLE (OneParaVals)
};
