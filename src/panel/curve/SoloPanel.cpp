/*
 * Draws a translucent shade over the parts of the frequency axis that the selected band's soloed
 * filter does not pass, centred on that band's handle. It also keeps solo from outliving the
 * selection or the overlay. The constructor makes one ParaUpdater for each band's solo and
 * sideSolo parameters and listens to selectedBandIdx. When the selection moves, the previous
 * band's solos are set to 0 through those updaters. The destructor sets every solo to 0 through
 * host gestures. Paint turns Q into a half-width on the log axis and caches it, then fills one or
 * two pixel ranges according to the filter type.
 */
#include "panel/curve/SoloPanel.h"

#include "dsp/response/FrequencyGrid.h"
#include "params/ParamDefs.h"

#include <cmath>

namespace qvpanel
{
namespace
{
/** ln (2200) as the float the display axis uses. */
constexpr float kAxisLogSpan = 7.696213f;

float halfWidthFor (double q)
{
    // The half-width is a fraction of the panel width. For q = 0.707, asinh (0.707) is about
    // 0.659, and dividing by the span gives about 0.086, or about ±86 px on a 1000 px panel.
    return float (std::asinh (0.5 / q)) / kAxisLogSpan;
}
} // namespace

SoloPanel::SoloPanel (PluginProcessor& p, qvgui::UIBase& base)
    : refs (p.parameterRefs)
    , uiBase (base)
    , soloFilter (p.controller.view().soloFilter())
    , controller (p.controller.view())
{
    // By default the centre is the band's freq (or sideFreq for the side handle) mapped onto the
    // display axis and scaled by the width to pixels.
    handleCentre = [this] (size_t band, bool side)
    {
        const auto& bandRefs = refs.bands[band];
        const auto freq = (side ? bandRefs.sideFreq : bandRefs.freq).get();
        return float (frequencyToX (double (freq))) * float (getWidth());
    };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        const auto updater = [] (const qvp::ParameterRef& ref)
        { return std::make_unique<qvdsp::chore::ParaUpdater> (*ref.tree, ref.id.toStdString()); };
        soloUpdaters[b] = updater (refs.bands[b].solo);
        sideSoloUpdaters[b] = updater (refs.bands[b].sideSolo);
    }
    selectedBandListener = std::make_unique<qvp::ScopedParameterListener> (
        refs.na.selectedBandIdx, [this] (float v) { selectedBandChanged (v); });
    // This is seeded after the listener exists, so that a later change of selection knows which
    // band was selected before.
    selectedBand.exchange (size_t (refs.na.selectedBandIdx.get()));
    // Seeding the cache from the filter's current Q means the first paint does not need to
    // evaluate asinh unless the centre or Q has moved.
    cachedQ = double (soloFilter.q.load());
    cachedHalfWidth = halfWidthFor (cachedQ);
}

SoloPanel::~SoloPanel()
{
    // This runs before the listener is reset, so every solo is cleared while the overlay's
    // parameter links still exist.
    turnOffSolo();
    selectedBandListener.reset();
}

void SoloPanel::turnOffSolo()
{
    for (size_t b = 0; b < qvp::kBandNum; ++b)
        for (auto* updater : { soloUpdaters[b].get(), sideSoloUpdaters[b].get() })
        {
            auto* param = updater->getParameter();
            param->beginChangeGesture();
            param->setValueNotifyingHost (0.0f);
            param->endChangeGesture();
        }
}

void SoloPanel::selectedBandChanged (float value)
{
    const auto s = size_t (value);
    const auto previous = selectedBand.load();
    // The bound check guards against a stored selection that is out of range.
    if (s != previous && previous < qvp::kBandNum)
    {
        // Updaters are used here instead of host gestures, because this may run on whichever
        // thread writes selectedBandIdx.
        soloUpdaters[previous]->update (0.0f);
        sideSoloUpdaters[previous]->update (0.0f);
    }
    selectedBand.exchange (s);
}

std::vector<juce::Range<float>> SoloPanel::shadedRanges (float c, bool side, int filterType,
                                                         double q)
{
    const auto w = float (getWidth());
    // The half-width is only recomputed when the centre moves by 0.001 px or more, or Q changes by
    // 0.001 or more.
    if (std::abs (c - cachedCentre) >= 0.001f || std::abs (q - cachedQ) >= 0.001)
    {
        cachedCentre = c;
        cachedQ = q;
        cachedHalfWidth = halfWidthFor (q);
    }
    const float left = c - cachedHalfWidth * w, right = c + cachedHalfWidth * w;

    std::vector<juce::Range<float>> out;
    const auto add = [&] (float from, float to)
    {
        // A range that ends up empty or reversed is dropped. For example, when left is negative,
        // add (0, left) adds nothing.
        if (to > from)
            out.emplace_back (from, to);
    };
    const auto both = [&]
    {
        add (0.0f, std::min (w, left));
        add (right, w);
    };
    if (side)
        both();
    else
        switch (filterType)
        {
            // Band-shaped filters pass only around the centre, so both sides outside ±half-width
            // are shaded.
            case 0: // peak
            case 5: // notch
            case 6: // band pass
            case 8: // band shelf
                both();
                break;
            // These types shade everything left of the handle centre, clamped to the width.
            case 2: // high shelf
            case 3: // low pass
                add (0.0f, std::min (w, c));
                break;
            case 1: // low shelf
            case 4: // high pass
                add (std::min (w, c), w);
                break;
            // No shading is drawn for these types.
            default: // tilt and anything else
                break;
        }
    return out;
}

void SoloPanel::paint (juce::Graphics& g)
{
    const auto band = selectedBand.load();
    // An out-of-range selection paints nothing.
    if (band >= qvp::kBandNum)
        return;
    const bool side = controller.isSoloSide();
    const float c = handleCentre (band, side);
    const auto ranges = shadedRanges (c, side, controller.response (band).getFilterType(),
                                      double (soloFilter.q.load()));
    g.setColour (uiBase.getColourByIdx (qvgui::textColour).withAlpha (juce::uint8 (0x1A)));
    for (const auto& r : ranges)
        g.fillRect (
            juce::Rectangle<float> (r.getStart(), 0.0f, r.getLength(), float (getHeight())));
}
} // namespace qvpanel
