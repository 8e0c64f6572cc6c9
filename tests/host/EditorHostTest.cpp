// The editor through a host: it exists, opens at the stored size, follows the host's resizing and
// opens and closes repeatedly, shows live spectra with the conflict shading, and draws the curves,
// the handles and the strip (pictures). Needs a display (Xvfb on Linux, Wine's own on Windows).
#include "HostedPlugin.h"
#include "display/HostDisplay.h"
#include "support/MessagePump.h"
#include "support/NoisePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace
{
using host::pumpUntilQuiet;

/** Without a window manager the framework's X calls raise errors that Xlib's default handler
    turns into an exit; the host and the plug-in share one Xlib, so one ignoring handler serves
    both. */
bool prepareDisplay()
{
#if JUCE_LINUX
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || *display == 0)
        return false;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (x11 == nullptr)
        return false;
    if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
        set ([] (void*, void*) { return 0; });
#endif
    return true;
}

TEST (Editor, OpensResizesAndClosesRepeatedly)
{
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    EXPECT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), round == 0 ? 1000 : 1200) << round;
        EXPECT_EQ (editor->getHeight(), round == 0 ? 700 : 840) << round;
        editor->addToDesktop (0);
        editor->setVisible (true);
        testsupport::pumpMessagesFor (300);
        if (round == 0)
        {
            editor->setSize (1200, 840);
            testsupport::pumpMessagesFor (300);
            EXPECT_EQ (editor->getWidth(), 1200);
        }
        editor->setVisible (false);
        pumpUntilQuiet();
        editor.reset();
        pumpUntilQuiet();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }
}

#if JUCE_LINUX
TEST (Editor, TheHostNeverHearsOfThePlugInsXErrors)
{
    // A GTK host's error handler ends the process on any X error it hears of. The plug-in's
    // framework asks about windows that other clients may destroy at any moment (a window
    // manager's frame when the host hides its window, the host's own windows): while its editor
    // lives, those errors stay its own, and the host's own errors still reach the host.
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    hostdisplay::HostErrorHandler handler;
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);
    {
        const testsupport::NoisePlayer player (*plugin);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        testsupport::pumpMessagesFor (300);
        EXPECT_FALSE (handler.isInPlace()) << "the plug-in keeps its own errors";
        handler.raiseOwnError();
        EXPECT_EQ (handler.ownErrors(), 1) << "the host's own errors are the host's";

        // The host destroys the plug-in's window while the editor lives and draws: every
        // request the plug-in makes about it from now on fails.
        ASSERT_TRUE (handler.destroyPluginWindow (*editor));
        testsupport::pumpMessagesFor (500);
        editor->setVisible (false);
        pumpUntilQuiet();
        editor.reset();
        pumpUntilQuiet();
    }
    plugin->releaseResources();
    EXPECT_EQ (handler.otherErrors(), 0);
}
#endif

/** RMS of the first output channel after feeding the same seeded noise for half a second. */
float noiseRms (juce::AudioPluginInstance& plugin)
{
    juce::Random random (11);
    juce::MidiBuffer midi;
    const int channels =
        std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, 512);
    double sum = 0.0;
    int count = 0;
    for (int n = 0; n < 48; ++n)
    {
        block.clear();
        for (int i = 0; i < 512; ++i)
        {
            const float x = 0.25f * (2.0f * random.nextFloat() - 1.0f);
            block.setSample (0, i, x);
            block.setSample (1, i, x);
        }
        plugin.processBlock (block, midi);
        if (n >= 16)
            for (int i = 0; i < 512; ++i, ++count)
                sum += double (block.getSample (0, i)) * double (block.getSample (0, i));
    }
    return float (std::sqrt (sum / double (count)));
}

TEST (Editor, ClosingItEndsSolo)
{
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);
    const float open = noiseRms (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    testsupport::pumpMessagesFor (200);

    // A soloed band lets only its own range through: broadband noise comes out much quieter.
    auto* solo = host::parameterNamed (*plugin, "Solo02");
    ASSERT_NE (solo, nullptr);
    solo->beginChangeGesture();
    solo->setValueNotifyingHost (1.0f);
    solo->endChangeGesture();
    testsupport::pumpMessagesFor (100);
    EXPECT_LT (noiseRms (*plugin), 0.7f * open) << "soloed";

    editor.reset();
    testsupport::pumpMessagesFor (200);
    EXPECT_EQ (solo->getValue(), 0.0f);
    EXPECT_NEAR (noiseRms (*plugin), open, 0.05f * open) << "no longer soloed";
    plugin->releaseResources();
}
} // namespace

namespace
{
/** Pixels of the conflict shading's red over the dark background, in the upper half of the
    curve area (860 x 440 at (42, 64) of the 1000 x 700 design; the spectra rise from below). */
int countShadedPixels (const juce::Image& shot, float scale)
{
    int count = 0;
    for (int y = int (70.0f * scale); y < int (280.0f * scale); y += 2)
        for (int x = int (42.0f * scale); x < int (902.0f * scale); x += 2)
        {
            const auto c = shot.getPixelAt (x, y);
            const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
            if (r > g + 40 && r > b + 40 && std::abs (g - b) < 25)
                ++count;
        }
    return count;
}

/** The build folder of the bundle under test (the folder above "Ostrivo_artefacts"). */
juce::File buildFolder()
{
    for (auto f = juce::File (host::bundlePath()); f != f.getParentDirectory();
         f = f.getParentDirectory())
        if (f.getFileName() == "Ostrivo_artefacts")
            return f.getParentDirectory();
    return juce::File::getCurrentWorkingDirectory();
}

/** Writes a picture into the build's screenshots folder. */
bool writePicture (const juce::Image& picture, const juce::String& fileName)
{
    const auto folder = buildFolder().getChildFile ("screenshots");
    if (!folder.createDirectory())
        return false;
    const auto file = folder.getChildFile (fileName);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (picture, out);
}

/** Opens the host's editor at the display's bottom-right corner: the other tests that share the
    display open their windows at its top left, and must neither cover the picture nor take a
    click. */
void showInTheCorner (juce::Component& editor)
{
    editor.addToDesktop (0);
    if (const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        editor.setTopLeftPosition (screen->totalArea.getBottomRight()
                                   - juce::Point<int> (editor.getWidth(), editor.getHeight()));
    editor.setVisible (true);
}

TEST (Editor, PictureWithSpectraAndAConflictThroughTheHost)
{
    // Pink noise on the main input, noise around 3 kHz on the side chain, the editor open in
    // the host; the user switches the external side chain on with a real click, which shows the
    // side-chain spectrum and the conflict shading where the two meet.
    juce::String missing;
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    if (!hostdisplay::canDrive (missing))
        GTEST_SKIP() << "needs " << missing;
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->enableAllBuses();
    ASSERT_GE (plugin->getTotalNumInputChannels(), 4) << "main and side-chain pairs";
    plugin->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    showInTheCorner (*editor);
    testsupport::pumpMessagesFor (500);
    const auto area = editor->getScreenBounds();
    const float scale = float (area.getWidth()) / 1000.0f;
    testsupport::NoisePlayer player (*plugin);
    testsupport::pumpMessagesFor (1000);
    const int before = countShadedPixels (hostdisplay::pictureOf (*editor), scale);

    // The side-chain button: (905, 515, 59, 23) on the design.
    const auto button =
        area.getPosition() + juce::Point<float> (934.0f * scale, 526.0f * scale).roundToInt();
    ASSERT_TRUE (hostdisplay::movePointer (button));
    testsupport::pumpMessagesFor (100);
    ASSERT_TRUE (hostdisplay::click());

    juce::Image shot;
    const auto limit = juce::Time::getMillisecondCounter() + 20000;
    bool shaded = false;
    while (!shaded && juce::Time::getMillisecondCounter() < limit)
    {
        testsupport::pumpMessagesFor (250);
        shot = hostdisplay::pictureOf (*editor);
        shaded = shot.isValid() && countShadedPixels (shot, scale) > before + 200;
    }
    EXPECT_TRUE (shaded) << "a conflict region shows";
    // Moves the pointer off the editor, so that the picture shows no hover state.
    hostdisplay::movePointer ({ 0, 0 });
    testsupport::pumpMessagesFor (300);
    shot = hostdisplay::pictureOf (*editor);

    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (writePicture (shot, "hosted-editor-spectra-conflict.png"));

    editor->setVisible (false);
    pumpUntilQuiet();
    editor.reset();
    pumpUntilQuiet();
    plugin->releaseResources();
}
} // namespace

// The editor as hosts that are not JUCE's treat it: a window hidden and shown again, and typed
// values. Linux: they use the X display directly.
namespace
{
#if JUCE_LINUX
/** How often the hosted plug-in's threads of this name have been switched out: a thread that
    sleeps is never switched, so the count stands still while it sleeps; -1 without such a
    thread. */
long threadSwitches (const juce::String& name)
{
    long total = -1;
    for (const auto& task :
         juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        if (task.getChildFile ("comm").loadFileAsString().trim() != name)
            continue;
        total = std::max (total, 0L);
        for (const auto& line :
             juce::StringArray::fromLines (task.getChildFile ("status").loadFileAsString()))
            if (line.startsWith ("voluntary_ctxt_switches:")
                || line.startsWith ("nonvoluntary_ctxt_switches:"))
                total += line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    }
    return total;
}

/** Pumps until the count has stood still for stillMs, for at most limitMs. */
bool pumpUntilStill (const std::function<long()>& count, int stillMs, int limitMs)
{
    auto last = count();
    auto since = juce::Time::getMillisecondCounter();
    return testsupport::pumpMessagesUntil (
        [&]
        {
            const auto now = count();
            if (now != last)
            {
                last = now;
                since = juce::Time::getMillisecondCounter();
            }
            return juce::Time::getMillisecondCounter() - since >= juce::uint32 (stillMs);
        },
        limitMs);
}
#endif

TEST (Editor, ATypedValueReachesTheEditor)
{
    // A double click on the strip's frequency value opens its text box; digits and Return typed
    // on the real keyboard set the frequency.
#if !JUCE_LINUX
    GTEST_SKIP() << "types with xdotool";
#else
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    if (!hostdisplay::isOnPath ("xdotool"))
        GTEST_SKIP() << "needs xdotool to click and type";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    // The strip shows the selected band, whichever that is.
    juce::Array<juce::AudioProcessorParameter*> frequencies;
    for (int band = 0; band < 8; ++band)
        frequencies.add (host::parameterNamed (*plugin, "Freq0" + juce::String (band)));
    ASSERT_FALSE (frequencies.contains (nullptr));
    // The bands on: a bypassed band's knobs take no values.
    for (int band = 0; band < 8; ++band)
        if (auto* bypass = host::parameterNamed (*plugin, "Bypass0" + juce::String (band)))
            bypass->setValueNotifyingHost (0.0f);
    const auto typedOneIn = [&]
    {
        for (auto* f : frequencies)
            if (std::abs (f->getCurrentValueAsText().getFloatValue() - 250.0f) < 1.0f)
                return true;
        return false;
    };
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    if (const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        editor->setTopLeftPosition (screen->totalArea.getBottomRight()
                                    - juce::Point<int> (editor->getWidth(), editor->getHeight()));
    editor->setVisible (true);
    editor->toFront (true);
    testsupport::pumpMessagesFor (500);
    ASSERT_FALSE (typedOneIn());

    // The frequency knob of the strip: (38 + 46, 526 + 7 + 25, 73, 95) on the design.
    const auto area = editor->getScreenBounds();
    const auto scale = float (area.getWidth()) / 1000.0f;
    const auto knob =
        area.getPosition() + juce::Point<float> (120.0f * scale, 600.0f * scale).roundToInt();
    ASSERT_TRUE (hostdisplay::runPumping (
        { "xdotool", "mousemove", juce::String (knob.x), juce::String (knob.y) }));
    testsupport::pumpMessagesFor (200);
    // Typed once the box shows, as a user would: its selected text is on the knob's own dark
    // grey highlight.
    const auto knobArea = juce::Rectangle<float> (84.0f, 558.0f, 73.0f, 95.0f)
                              .transformedBy (juce::AffineTransform::scale (scale).translated (
                                  area.getPosition().toFloat()));
    const auto boxShows = [&]
    {
        const auto shot = hostdisplay::pictureOfArea (knobArea.getSmallestIntegerContainer());
        int highlight = 0;
        for (int y = 0; y < shot.getHeight(); ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
                highlight += shot.getPixelAt (x, y) == juce::Colours::darkgrey ? 1 : 0;
        return highlight >= 20;
    };
    ASSERT_FALSE (boxShows());
    // As a user would, once more when nothing opened: on a busy machine the two clicks may reach
    // the window further apart than a double click, or before the band's knobs are enabled.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt)
    {
        ASSERT_TRUE (hostdisplay::runPumping (
            { "xdotool", "click", "--repeat", "2", "--delay", "80", "1" }));
        opened = testsupport::pumpMessagesUntil (boxShows, 8000);
    }
    ASSERT_TRUE (opened) << "the text box opened";
    ASSERT_TRUE (hostdisplay::runPumping ({ "xdotool", "type", "--delay", "40", "250" }));
    ASSERT_TRUE (hostdisplay::runPumping ({ "xdotool", "key", "Return" }));
    EXPECT_TRUE (testsupport::pumpMessagesUntil (typedOneIn, 10000));
    hostdisplay::runPumping ({ "xdotool", "mousemove", "0", "0" });
    editor->setVisible (false);
    pumpUntilQuiet();
    editor.reset();
    pumpUntilQuiet();
#endif
}

TEST (Editor, AHiddenHostWindowStopsTheCurveBuilderUntilItShowsAgain)
{
#if !JUCE_LINUX
    GTEST_SKIP() << "reads the builder thread's scheduling from /proc";
#else
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    testsupport::NoisePlayer player (*plugin);

    const auto builder = [] { return threadSwitches ("curve panel"); };
    const auto goesOn = [&builder]
    {
        const auto start = builder();
        return start >= 0
               && testsupport::pumpMessagesUntil ([&] { return builder() >= start + 10; }, 20000);
    };
    ASSERT_TRUE (goesOn()) << "the builder works while the editor shows";

    // The host hides its window and keeps the editor: within the plug-in's recheck the builder
    // sleeps, signal or not.
    editor->setVisible (false);
    EXPECT_TRUE (pumpUntilStill (builder, 1500, 20000)) << "the builder sleeps while hidden";

    editor->setVisible (true);
    EXPECT_TRUE (goesOn()) << "and works again once shown";

    editor->setVisible (false);
    pumpUntilQuiet();
    editor.reset();
    pumpUntilQuiet();
    plugin->releaseResources();
#endif
}
} // namespace

namespace
{
/** Sets a product parameter as a host's automation does. */
void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    auto* p = host::parameterNamed (plugin, name);
    ASSERT_NE (p, nullptr) << name;
    p->beginChangeGesture();
    p->setValueNotifyingHost (normalised);
    p->endChangeGesture();
}

/** A band's colour on the dark panels: bright and saturated (the grid, the frames and the
    labels in their idle colour are greys). */
bool isBandColoured (juce::Colour c)
{
    const int hi = std::max ({ c.getRed(), c.getGreen(), c.getBlue() });
    const int lo = std::min ({ c.getRed(), c.getGreen(), c.getBlue() });
    return hi > 120 && hi - lo > 70;
}

/** What the per-frame work puts on the editor, read from its picture (design coordinates
    scaled to the picture). */
struct Drawn
{
    int curvePixels = 0; // band-coloured pixels in the curve area off the 0 dB line
    int handleSpots =
        0;             // band-coloured spots on the 0 dB line, where the handles of flat bands sit
    int stripText = 0; // text pixels where the strip names the band's note, type, slope, routing
};

std::ostream& operator<< (std::ostream& os, const Drawn& d)
{
    return os << "curve " << d.curvePixels << ", handles " << d.handleSpots << ", strip text "
              << d.stripText;
}

Drawn measure (const juce::Image& shot)
{
    const float scale = float (shot.getWidth()) / 1000.0f;
    const auto px = [scale] (float design) { return juce::roundToInt (design * scale); };
    Drawn d;
    // The curve area is (42, 64, 860, 440); 0 dB is at its middle, y = 284.
    for (int y = px (70.0f); y < px (498.0f); ++y)
        for (int x = px (46.0f); x < px (898.0f); ++x)
            if ((y < px (272.0f) || y > px (296.0f)) && isBandColoured (shot.getPixelAt (x, y)))
                ++d.curvePixels;
    // A handle is a spot a few pixels tall around the line; the flat line itself is thin.
    bool inSpot = false;
    for (int x = px (46.0f); x < px (898.0f); ++x)
    {
        int tall = 0;
        for (int y = px (274.0f); y <= px (294.0f); ++y)
            tall += isBandColoured (shot.getPixelAt (x, y)) ? 1 : 0;
        const bool spot = tall >= std::max (3, px (7.0f));
        if (spot && !inSpot)
            ++d.handleSpots;
        inSpot = spot;
    }
    // The strip's texts: the note name left of the knobs, type, slope and routing right of them.
    const juce::Rectangle<int> texts[]{ { 45, 592, 32, 18 }, { 305, 556, 90, 96 } };
    for (const auto& r : texts)
        for (int y = px (float (r.getY())); y < px (float (r.getBottom())); ++y)
            for (int x = px (float (r.getX())); x < px (float (r.getRight())); ++x)
            {
                const auto c = shot.getPixelAt (x, y);
                d.stripText += std::max ({ c.getRed(), c.getGreen(), c.getBlue() }) > 90 ? 1 : 0;
            }
    return d;
}

TEST (Editor, PicturesShowTheCurveTheHandlesAndTheStrip)
{
    // The per-frame work draws the curves, places the band handles and fills the strip: a host
    // whose display sends no vertical blanks (Wine, a remote session) shows them as any other.
    juce::String missing;
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    if (!hostdisplay::canDrive (missing))
        GTEST_SKIP() << "needs " << missing;
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    // Two bands off the 0 dB line, switched on: a boost and a cut, each a curve of its own.
    for (const auto& [band, gain] : { std::pair ("02", 0.65f), std::pair ("05", 0.35f) })
    {
        setParameter (*plugin, juce::String ("Bypass") + band, 0.0f);
        setParameter (*plugin, juce::String ("Gain") + band, gain);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    for (const auto& [w, h] : { std::pair (1000, 700), std::pair (500, 350) })
    {
        editor->setSize (w, h);
        showInTheCorner (*editor);
        // A whole frame needs the builder's pass after a paint and the paint that shows it.
        juce::Image shot;
        Drawn drawn;
        const auto complete = [&]
        {
            shot = hostdisplay::pictureOf (*editor);
            if (!shot.isValid() || shot.getWidth() != w)
                return false;
            drawn = measure (shot);
            const float area = float (w * h) / (1000.0f * 700.0f);
            return float (drawn.curvePixels) > 1500.0f * area && drawn.handleSpots >= 4
                   && float (drawn.stripText) > 100.0f * area;
        };
        EXPECT_TRUE (testsupport::pumpMessagesUntil (complete, 25000))
            << w << "x" << h << ": " << drawn;
        ASSERT_TRUE (shot.isValid());
        EXPECT_TRUE (writePicture (shot, "hosted-editor-" + juce::String (w) + "x"
                                             + juce::String (h) + ".png"));
    }

    editor->setVisible (false);
    pumpUntilQuiet();
    editor.reset();
    pumpUntilQuiet();
}
} // namespace

// Typed values in a host that keeps the keyboard. Linux: the display's own input.
namespace
{
#if JUCE_LINUX
/** The design's x of a band handle at a frequency: the curve area (42, 64, 860, 440) spans 10 Hz
    to 20 kHz logarithmically. */
float handleX (float freqHz)
{
    return 42.0f + 860.0f * std::log (freqHz / 10.0f) / std::log (2000.0f);
}

/** Whether the plug-in's text box shows in the area (screen pixels): its selected text is on the
    labels' dark grey highlight. */
bool boxShowsIn (juce::Rectangle<int> area)
{
    const auto shot = hostdisplay::pictureOfArea (area);
    int highlight = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            highlight += shot.getPixelAt (x, y) == juce::Colours::darkgrey ? 1 : 0;
    return highlight >= 20;
}

bool xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command ("xdotool");
    command.addArray (arguments);
    return hostdisplay::runPumping (command);
}

bool movePointerTo (juce::Point<int> p)
{
    return xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) });
}
#endif

TEST (Editor, EveryBoxTakesWholeValuesInAHostThatKeepsTheKeyboard)
{
    // A host under a window manager that focuses the host's own window on every click, holds the
    // keyboard there and forwards no key (Ardour): each box, in the handle pop-up and in the strip,
    // takes a value of several keys and Return, and the keyboard goes back to the host's window.
#if !JUCE_LINUX
    GTEST_SKIP() << "clicks and types with xdotool";
#else
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    if (!hostdisplay::isOnPath ("xdotool") || !hostdisplay::isOnPath ("import"))
        GTEST_SKIP() << "needs xdotool and ImageMagick's import to click, type and look";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    // The fourth band (1 kHz) has the pop-up; the strip shows the third, selected one. Both on,
    // the third dynamic, so that its threshold takes values.
    setParameter (*plugin, "Bypass03", 0.0f);
    setParameter (*plugin, "Bypass02", 0.0f);
    setParameter (*plugin, "Dynamic ON02", 1.0f);
    const auto value = [&plugin] (const juce::String& name)
    {
        auto* p = host::parameterNamed (*plugin, name);
        return p != nullptr ? p->getCurrentValueAsText().getFloatValue() : -1.0e9f;
    };

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    showInTheCorner (*editor);
    testsupport::pumpMessagesFor (500);
    std::unique_ptr<hostdisplay::HostWindowManager> manager (
        new hostdisplay::HostWindowManager (*editor));
    ASSERT_TRUE (manager->isManaging());
    testsupport::pumpMessagesFor (500);
    const auto origin = editor->getScreenPosition().toFloat();
    ASSERT_EQ (editor->getWidth(), 1000);
    const auto onScreen = [origin] (juce::Rectangle<float> design)
    { return (design + origin).getSmallestIntegerContainer(); };

    struct Box
    {
        const char* name;
        juce::String parameter;
        juce::Rectangle<float> area; // in the design; for the pop-up's, relative to its handle
        const char* typed;
        float expected;
        bool onPopUp;
    };
    // The pop-up sits above a handle on the 0 dB line (y 284), centred on it; its value labels
    // are 70 x 20 at x 100 and y 12, 42, 72 of its 296 x 106.
    const Box boxes[]{
        { "pop-up Freq", "Freq03", { -48.0f, -110.0f, 70.0f, 20.0f }, "1250", 1250.0f, true },
        { "pop-up Q", "Q03", { -48.0f, -80.5f, 70.0f, 20.0f }, "2.5", 2.5f, true },
        { "pop-up Gain", "Gain03", { -48.0f, -50.5f, 70.0f, 20.0f }, "-6.5", -6.5f, true },
        { "strip Freq", "Freq02", { 84.0f, 558.0f, 73.0f, 95.0f }, "3000", 3000.0f, false },
        { "strip Q", "Q02", { 155.0f, 558.0f, 73.0f, 95.0f }, "1.5", 1.5f, false },
        { "strip Gain", "Gain02", { 226.0f, 558.0f, 73.0f, 95.0f }, "-4.5", -4.5f, false },
        { "threshold",
          "Threshold (dB)02",
          { 450.0f, 550.0f, 76.0f, 103.0f },
          "-30",
          -30.0f,
          false },
        { "strip Freq again", "Freq02", { 84.0f, 558.0f, 73.0f, 95.0f }, "250", 250.0f, false },
    };
    for (const auto& box : boxes)
    {
        SCOPED_TRACE (box.name);
        auto area = box.area;
        if (box.onPopUp)
        {
            // The pop-up shows while the pointer is on its handle, and stays while it is on the
            // pop-up; after the last value it may have faded.
            const juce::Point<float> handle (handleX (value ("Freq03")), 284.0f);
            area = area + handle;
            ASSERT_TRUE (movePointerTo ({ 0, 0 }));
            testsupport::pumpMessagesFor (600);
            ASSERT_TRUE (movePointerTo ((handle + origin).roundToInt()));
            testsupport::pumpMessagesFor (400);
        }
        ASSERT_TRUE (movePointerTo (onScreen (area).getCentre()));
        testsupport::pumpMessagesFor (300);
        ASSERT_FALSE (boxShowsIn (onScreen (area)));
        // Once more when nothing opened: on a busy machine two clicks may reach the window
        // further apart than a double click.
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt)
        {
            ASSERT_TRUE (xdotool ({ "click", "--repeat", "2", "--delay", "80", "1" }));
            opened =
                testsupport::pumpMessagesUntil ([&] { return boxShowsIn (onScreen (area)); }, 8000);
        }
        // (A box open without the keyboard shows no selection.)
        ASSERT_TRUE (opened) << "the box opened with the keyboard";
        ASSERT_TRUE (xdotool ({ "type", "--delay", "40", "--", box.typed }));
        ASSERT_TRUE (xdotool ({ "key", "Return" }));
        EXPECT_TRUE (testsupport::pumpMessagesUntil (
            [&] {
                return std::abs (value (box.parameter) - box.expected)
                       < 0.01f * std::abs (box.expected);
            },
            5000))
            << box.parameter << " is " << value (box.parameter) << " after typing " << box.typed;
        EXPECT_TRUE (
            testsupport::pumpMessagesUntil ([&] { return !boxShowsIn (onScreen (area)); }, 3000))
            << "the box closed";
        // The keyboard is back with the host's window, not with the frame around it.
        EXPECT_TRUE (testsupport::pumpMessagesUntil (
            [&] { return manager->focus() == hostdisplay::HostWindowManager::Focus::hostWindow; },
            3000))
            << "the keyboard is with " << toString (manager->focus());
    }

    movePointerTo ({ 0, 0 });
    manager.reset();
    editor->setVisible (false);
    pumpUntilQuiet();
    editor.reset();
    pumpUntilQuiet();
#endif
}
} // namespace
