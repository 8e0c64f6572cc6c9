/*
 * Mirrors one parameter's per-band values (main, target, peak, rms, mix) and its crossover points
 * from a ValueTree shaped by createModelTree. Tree edits land in the new* buffers under paraLock
 * and raise toUpdate. adoptNewValues copies them into the live buffers that lookUp reads, and
 * lookUp blends neighbouring bands across each crossover's fade zone. The buffers are sized once
 * from numBands and never resized, so adoption only copies.
 */
#include "dsp/auto/OneParaVals.h"

namespace
{
const juce::Identifier kBandsID ("Bands"), kValsID ("Vals"), kCrossPointsID ("CrossPoints"),
    kCrossID ("Cross"), kMainID ("main"), kTargetID ("target"), kPeakID ("peak"), kRmsID ("rms"),
    kMixID ("mix"), kValID ("val"), kFadeID ("fade");

float readFloat (const juce::ValueTree& tree, const juce::Identifier& name)
{
    // The property is read as a double and then narrowed to float.
    return static_cast<float> (static_cast<double> (tree.getProperty (name)));
}
} // namespace

// Each boundary between bands has two crossover entries, a lower and an upper edge: 4 bands give 6
// entries, and 0 bands give none.
OneParaVals::OneParaVals (const juce::String& name, juce::ValueTree tree, size_t numBands)
    : paraName (name)
    , crossVals (numBands > 0 ? 2 * (numBands - 1) : 0, 0.0f)
    , newCrossVals (crossVals)
    , mainVals (numBands, 0.0f)
    , newMainVals (mainVals)
    , targetVals (numBands, 0.0f)
    , newTargetVals (targetVals)
    , peakVals (numBands, 0.0f)
    , newPeakVals (peakVals)
    , rmsVals (numBands, 0.0f)
    , newRmsVals (rmsVals)
    , mixVals (numBands, 0.0f)
    , newMixVals (mixVals)
    , paraTree (std::move (tree))
{
    paraTree.addListener (this);
}

OneParaVals::~OneParaVals()
{
    paraTree.removeListener (this);
}

void OneParaVals::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    // The edited child's position under its parent picks the band row or the crossover; a position
    // of -1 fails both range checks below and is dropped.
    const int i = tree.getParent().indexOf (tree);
    const auto type = tree.getType().toString();

    {
        // The audio thread copies the new values under the same lock.
        const juce::ScopedLock sl (paraLock);
        const auto row = static_cast<size_t> (i);

        if (type.equalsIgnoreCase (kValsID.toString()))
        {
            if (i >= 0 && row < newMainVals.size())
            {
                // Any property change rereads all five values of that row.
                newMainVals[row] = readFloat (tree, kMainID);
                newTargetVals[row] = readFloat (tree, kTargetID);
                newPeakVals[row] = readFloat (tree, kPeakID);
                newRmsVals[row] = readFloat (tree, kRmsID);
                newMixVals[row] = readFloat (tree, kMixID);
            }
        }
        else if (type.equalsIgnoreCase (kCrossID.toString()))
        {
            if (i >= 0 && 2 * row + 1 < newCrossVals.size())
            {
                const float val = readFloat (tree, kValID);
                const float fade = readFloat (tree, kFadeID);
                // A crossover at 1000 with a fade of 100 spans 900 to 1100.
                newCrossVals[2 * row] = val - fade;
                newCrossVals[2 * row + 1] = val + fade;
            }
        }
    }

    // Raised after every property change, including types that matched neither branch.
    toUpdate.exchange (true);
}

bool OneParaVals::adoptNewValues() noexcept
{
    bool expected = true;
    // Clears the flag only if it was set, so each pending change is adopted once.
    if (!toUpdate.compare_exchange_strong (expected, false))
        return false;

    const juce::ScopedTryLock tl (paraLock);
    if (!tl.isLocked())
    {
        // While a writer holds the lock, the flag is put back so that a later call retries instead
        // of losing the change.
        toUpdate.exchange (true);
        return false;
    }

    // Equal sizes: the assignments copy without allocating.
    crossVals = newCrossVals;
    mainVals = newMainVals;
    targetVals = newTargetVals;
    peakVals = newPeakVals;
    rmsVals = newRmsVals;
    mixVals = newMixVals;
    return true;
}

OneParaVals::Row OneParaVals::lookUp (float freqHz) const
{
    const juce::ScopedLock sl (paraLock);

    auto rowAt = [this] (size_t r) -> Row {
        return { mainVals[r], targetVals[r], peakVals[r], rmsVals[r], mixVals[r] };
    };

    const size_t rows = mainVals.size();
    // With no bands, a default Row is returned.
    if (rows == 0)
        return {};

    // Boundaries are scanned from the lowest, and the first whose upper edge lies above freqHz
    // decides, so the crossover points are read as ascending.
    for (size_t r = 0; r + 1 < rows; ++r)
    {
        const float lower = crossVals[2 * r];
        const float upper = crossVals[2 * r + 1];
        if (freqHz < lower)
            return rowAt (r);
        if (freqHz < upper)
        {
            // Linear blend inside the fade: 950 Hz between 900 and 1100 gives x = 0.25, a quarter
            // of the way to the next row. With a zero fade the edges are equal and this branch
            // cannot be reached, so there is no division by zero.
            const float x = (freqHz - lower) / (upper - lower);
            const Row a = rowAt (r);
            const Row b = rowAt (r + 1);
            auto blend = [x] (float from, float to) { return from + (to - from) * x; };
            return { blend (a.main, b.main), blend (a.target, b.target), blend (a.peak, b.peak),
                     blend (a.rms, b.rms), blend (a.mix, b.mix) };
        }
    }
    // Above every upper edge, the top band's values apply.
    return rowAt (rows - 1);
}

juce::ValueTree OneParaVals::createModelTree (const juce::Identifier& type, size_t numBands)
{
    juce::ValueTree bands (kBandsID);
    for (size_t i = 0; i < numBands; ++i)
    {
        juce::ValueTree vals (kValsID);
        for (const auto* id : { &kMainID, &kTargetID, &kPeakID, &kRmsID, &kMixID })
            vals.setProperty (*id, 0, nullptr);
        bands.appendChild (vals, nullptr);
    }

    juce::ValueTree crossPoints (kCrossPointsID);
    // One Cross per boundary, numBands - 1 in all, each starting at 0.
    for (size_t i = 0; i + 1 < numBands; ++i)
    {
        juce::ValueTree cross (kCrossID);
        cross.setProperty (kValID, 0, nullptr);
        cross.setProperty (kFadeID, 0, nullptr);
        crossPoints.appendChild (cross, nullptr);
    }

    juce::ValueTree model (type);
    model.appendChild (bands, nullptr);
    model.appendChild (crossPoints, nullptr);
    return model;
}

// Copies by position: grandchild j of child i takes its values from the same indices in source,
// and only the property names the destination already has are written.
void OneParaVals::copyModelValues (juce::ValueTree destination, const juce::ValueTree& source)
{
    for (int i = 0; i < destination.getNumChildren(); ++i)
    {
        auto child = destination.getChild (i);
        for (int j = 0; j < child.getNumChildren(); ++j)
        {
            auto grandchild = child.getChild (j);
            const auto from = source.getChild (i).getChild (j);
            for (int p = 0; p < grandchild.getNumProperties(); ++p)
            {
                const auto name = grandchild.getPropertyName (p);
                grandchild.setProperty (name, from.getProperty (name), nullptr);
            }
        }
    }
}

void OneParaVals::loadModelText (juce::ValueTree destination, const juce::String& xmlText)
{
    // The parsed XML is matched to the destination by child position, not by name.
    copyModelValues (std::move (destination), juce::ValueTree::fromXml (xmlText));
}
