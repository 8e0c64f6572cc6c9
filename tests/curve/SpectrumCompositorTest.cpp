// The spectrum layer's composed picture, without a display: the spectra over the underlay as the
// software renderer fills them, a composition only when something changed, a picture composed
// step by step equal to one composed at once, and what each composition reports as changed.
#include "panel/curve/SpectrumCompositor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace qvpanel;

constexpr int kWidth = 120, kHeight = 80;

juce::Image flatUnderlay()
{
    juce::Image image (juce::Image::RGB, kWidth, kHeight, false);
    image.clear (image.getBounds(), juce::Colour (0xff203040));
    return image;
}

/** A spectrum-like fill: a slope from level y0 at the left to y1 at the right, closed below. */
juce::Path slope (float y0, float y1)
{
    juce::Path p;
    p.startNewSubPath (0.0f, float (kHeight) + 10.0f);
    p.lineTo (0.0f, y0);
    p.lineTo (float (kWidth), y1);
    p.lineTo (float (kWidth), float (kHeight) + 10.0f);
    p.closeSubPath();
    return p;
}

struct Fills
{
    juce::Path pre, post, outline, side;
    std::array<juce::Colour, 4> colours{ juce::Colour (0x8040a0ffu), juce::Colour (0x80ffffffu),
                                         juce::Colour (0x60ff8000u), juce::Colour (0x66E18040u) };

    SpectrumCompositor::Spectra spectra() const
    {
        return { pre,
                 post,
                 outline,
                 side,
                 1.0f,
                 { colours[0].getPixelARGB(), colours[1].getPixelARGB(), colours[2].getPixelARGB(),
                   colours[3].getPixelARGB() } };
    }

    /** The same fills painted over the underlay by the software renderer. */
    juce::Image painted() const
    {
        auto image = flatUnderlay().createCopy();
        juce::Graphics g (image);
        const juce::Path* paths[]{ &pre, &outline, &post, &side };
        for (size_t k = 0; k < 4; ++k)
        {
            g.setColour (colours[k]);
            g.fillPath (*paths[k]);
        }
        return image;
    }

    void place (float shift)
    {
        pre = slope (20.0f + shift, 50.0f - shift);
        post = slope (40.0f - shift, 25.0f + shift);
        outline.clear();
        juce::PathStrokeType (2.0f).createStrokedPath (outline, post);
        side = slope (60.0f, 30.0f + 2.0f * shift);
    }
};

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return n;
}

const SpectrumCompositor::Source kSource{ 1, 1, { true, true, true }, false };

TEST (SpectrumCompositor, FillsTheSpectraAsTheRendererDoes)
{
    Fills fills;
    fills.place (0.0f);
    SpectrumCompositor compositor;
    std::vector<juce::Rectangle<float>> changed;
    const auto image = compositor.compose (flatUnderlay(), 1.0f, kSource, fills.spectra(), {}, true,
                                           false, changed);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (differingPixels (image, fills.painted()), 0);
    // A first picture is new everywhere.
    ASSERT_EQ (changed.size(), 1u);
    EXPECT_EQ (changed[0], juce::Rectangle<float> (float (kWidth), float (kHeight)));
}

TEST (SpectrumCompositor, ComposesOnlyWhenSomethingChanged)
{
    Fills fills;
    fills.place (0.0f);
    SpectrumCompositor compositor;
    std::vector<juce::Rectangle<float>> changed;
    const auto underlay = flatUnderlay();
    ASSERT_TRUE (
        compositor.compose (underlay, 1.0f, kSource, fills.spectra(), {}, true, false, changed)
            .isValid());
    changed.clear();
    EXPECT_FALSE (
        compositor.compose (underlay, 1.0f, kSource, fills.spectra(), {}, false, false, changed)
            .isValid());
    EXPECT_TRUE (changed.empty());

    // Another source (here new colours) recomposes and reports the whole layer.
    auto source = kSource;
    source.colourVersion = 2;
    EXPECT_TRUE (
        compositor.compose (underlay, 1.0f, source, fills.spectra(), {}, false, false, changed)
            .isValid());
    EXPECT_EQ (changed.size(), 1u);
}

TEST (SpectrumCompositor, StepByStepEqualsAtOnce)
{
    // Each composition redraws only what changed in the image it draws into (the one returned
    // two compositions ago): found by comparing every pixel's coverage, or only in the rows of
    // the areas where the caller says the spectra moved (here around the moved slopes).
    for (const bool told : { false, true })
    {
        SCOPED_TRACE (told ? "told where they moved" : "compared everywhere");
        Fills fills;
        SpectrumCompositor steps;
        std::vector<juce::Rectangle<float>> changed;
        const auto underlay = flatUnderlay();
        juce::Image last;
        for (int step = 0; step < 6; ++step)
        {
            const auto before = fills.pre.getBounds().getUnion (fills.post.getBounds());
            fills.place (float (step) * 2.5f);
            auto spectra = fills.spectra();
            std::vector<juce::Rectangle<float>> moved;
            for (const auto* path : { &fills.pre, &fills.post, &fills.side })
                moved.push_back (path->getBounds().getUnion (before).expanded (3.0f));
            if (told)
            {
                spectra.moved = moved.data();
                spectra.movedNum = moved.size();
            }
            last = steps.compose (underlay, 1.0f, kSource, spectra, {}, true, false, changed);
            ASSERT_TRUE (last.isValid()) << step;
            EXPECT_EQ (differingPixels (last, fills.painted()), 0) << step;
        }
        // Moved spectra are the caller's to report (it knows their paths): nothing beyond the
        // first picture's whole layer was reported.
        EXPECT_EQ (changed.size(), 1u);
    }
}

TEST (SpectrumCompositor, OnlyTheAreasToldAreRecovered)
{
    // Coverage is recomputed only in the rows where the caller says the spectra moved: a move it
    // does not tell stays unseen (which is why it must tell every one).
    Fills fills;
    fills.place (0.0f);
    SpectrumCompositor compositor;
    std::vector<juce::Rectangle<float>> changed;
    const auto underlay = flatUnderlay();
    const auto first = fills.painted();
    ASSERT_TRUE (
        compositor.compose (underlay, 1.0f, kSource, fills.spectra(), {}, true, false, changed)
            .isValid());
    fills.place (10.0f);
    auto spectra = fills.spectra();
    const juce::Rectangle<float> nowhere (0.0f, 0.0f, 0.0f, 0.0f);
    spectra.moved = &nowhere;
    spectra.movedNum = 1;
    const auto image =
        compositor.compose (underlay, 1.0f, kSource, spectra, {}, true, false, changed);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (differingPixels (image, first), 0);
}
} // namespace
