/*
 * Turns the solo and side_solo switches into the controller's solo fields, and records the holder
 * in soloIdx and soloSide so that a new solo can switch the previous one off through its updater.
 * The constructor makes the updaters before it starts listening, because the first solo switch-on
 * may call one. It then replays 0 for both switches of every band, so the engine starts with solo
 * off.
 */
#include "dsp/attach/SoloAttach.h"

namespace qvp
{
template <typename FloatType>
SoloAttach<FloatType>::SoloAttach (juce::AudioProcessor&, juce::AudioProcessorValueTreeState& tree,
                                   Controller<FloatType>& engine)
    : parameters (tree)
    , controller (engine)
{
    for (size_t b = 0; b < kBandNum; ++b)
    {
        soloUpdaters[b] =
            std::make_unique<qvdsp::chore::ParaUpdater> (parameters, appendSuffix ("solo", b));
        sideSoloUpdaters[b] =
            std::make_unique<qvdsp::chore::ParaUpdater> (parameters, appendSuffix ("side_solo", b));
    }
    for (size_t b = 0; b < kBandNum; ++b)
        for (const auto* id : kIDs)
            parameters.addParameterListener (appendSuffix (id, b), this);

    for (size_t b = 0; b < kBandNum; ++b)
    {
        parameterChanged (appendSuffix ("solo", b), 0.0f);
        parameterChanged (appendSuffix ("side_solo", b), 0.0f);
    }
}

template <typename FloatType>
SoloAttach<FloatType>::~SoloAttach()
{
    for (size_t b = 0; b < kBandNum; ++b)
        for (const auto* id : kIDs)
            parameters.removeParameterListener (appendSuffix (id, b), this);
}

template <typename FloatType>
void SoloAttach<FloatType>::parameterChanged (const juce::String& id, float v)
{
    const int trailing = id.getTrailingIntValue();
    if (trailing < 0 || trailing >= int (kBandNum))
        return;
    const auto b = size_t (trailing);
    auto& c = controller;

    const bool isSide = id.startsWith ("side_solo");
    if (isSide || id.startsWith ("solo"))
    {
        if (v > 0.5f)
        {
            // A new holder switches the recorded one off through its updater; at start the record
            // is band 0's main filter, so that one is sent 0.
            if (soloIdx.load() != b || soloSide.load() != isSide)
            {
                // Only one filter plays solo: the one held before is switched off.
                auto& updater = soloSide.load() ? sideSoloUpdaters[soloIdx.load()]
                                                : soloUpdaters[soloIdx.load()];
                updater->update (0.0f);
                soloIdx.exchange (b);
                soloSide.exchange (isSide);
            }
            c.soloBand.exchange (b);
            c.isSoloSide.exchange (isSide);
            c.isSoloOn.exchange (true);
            c.isSoloChanged.exchange (true);
        }
        else if (c.soloBand.load() == b && c.isSoloSide.load() == isSide)
        {
            // An off counts only for the band and filter the controller holds as soloed, so the
            // off sent to the previous holder leaves the new solo playing.
            c.isSoloOn.exchange (false);
            c.isSoloChanged.exchange (true);
        }
        return;
    }

    // A change of the soloed band's filter retunes the solo filter.
    if (c.isSoloOn.load() && soloIdx.load() == b)
    {
        // Raising isSoloChanged again with the same holder makes the audio thread rebuild the solo
        // filter from the band's new settings.
        c.soloBand.exchange (soloIdx.load());
        c.isSoloSide.exchange (soloSide.load());
        c.isSoloOn.exchange (true);
        c.isSoloChanged.exchange (true);
    }
}

template class SoloAttach<double>;
} // namespace qvp
