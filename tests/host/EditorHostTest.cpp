// The editor through a host: it exists, opens at the stored size, follows the host's resizing and
// opens and closes repeatedly, and shows live spectra with the conflict shading (a picture). Needs
// a display (Xvfb on Linux, Wine's own on Windows).
#include "HostedPlugin.h"
#include "support/MessagePump.h"
#include "support/NoisePlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace juce
{
// The message loop's single step (see support/MessagePump.cpp).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
/** Dispatches until nothing has arrived for quietMs, or for limitMs at most: the plug-in's
    timers go on posting while it lives, so the queue may never go quiet, and the window
    system's answers to a hidden or closed window arrive within a few milliseconds. The host's
    window embedding answers some X events with a callback that it posts with a plain pointer
    to itself, so a hosted editor is deleted only once those answers have been dispatched. */
void pumpUntilQuiet (int quietMs = 150, int limitMs = 1500)
{
    auto quietSince = juce::Time::getMillisecondCounter();
    const auto limit = quietSince + juce::uint32 (limitMs);
    while (juce::Time::getMillisecondCounter() - quietSince < juce::uint32 (quietMs)
           && juce::Time::getMillisecondCounter() < limit)
    {
        if (juce::dispatchNextMessageOnSystemQueue (true))
            quietSince = juce::Time::getMillisecondCounter();
        else
            juce::Thread::sleep (1);
    }
}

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
bool isOnPath (const juce::String& program)
{
    for (const auto& folder : juce::StringArray::fromTokens (
             juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
        if (folder.isNotEmpty() && juce::File (folder).getChildFile (program).existsAsFile())
            return true;
    return false;
}

/** Runs a command (an argument list, no shell) while the message loop goes on; true when it
    ended with exit code 0 within ten seconds. */
bool runPumping (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start (command, 0))
        return false;
    const auto limit = juce::Time::getMillisecondCounter() + 10000;
    while (process.isRunning() && juce::Time::getMillisecondCounter() < limit)
        testsupport::pumpMessagesFor (10);
    return !process.isRunning() && process.getExitCode() == 0;
}

/** What the display shows inside area (screen pixels), read back from the X server. */
juce::Image grabScreen (juce::Rectangle<int> area, const juce::File& scratch)
{
    scratch.deleteFile();
    if (!runPumping ({ "import", "-window", "root", "-crop",
                       juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+"
                           + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                       "png:" + scratch.getFullPathName() }))
        return {};
    return juce::ImageFileFormat::loadFrom (scratch);
}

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

TEST (Editor, PictureWithSpectraAndAConflictThroughTheHost)
{
    // Pink noise on the main input, noise around 3 kHz on the side chain, the editor open in
    // the host; the user switches the external side chain on with a real click, which shows the
    // side-chain spectrum and the conflict shading where the two meet.
    if (!prepareDisplay())
        GTEST_SKIP() << "No X display: the editor needs one (xvfb-run)";
    if (!isOnPath ("xdotool") || !isOnPath ("import"))
        GTEST_SKIP() << "needs xdotool and ImageMagick's import to click and to read the screen";
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->enableAllBuses();
    ASSERT_GE (plugin->getTotalNumInputChannels(), 4) << "main and side-chain pairs";
    plugin->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    // In the display's bottom-right corner: the other tests that share the display open their
    // windows at its top left, and must neither cover the picture nor take the click.
    if (const auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        editor->setTopLeftPosition (screen->totalArea.getBottomRight()
                                    - juce::Point<int> (editor->getWidth(), editor->getHeight()));
    editor->setVisible (true);
    testsupport::pumpMessagesFor (500);
    const auto area = editor->getScreenBounds();
    const float scale = float (area.getWidth()) / 1000.0f;
    const auto scratch = juce::File::createTempFile (".png");

    testsupport::NoisePlayer player (*plugin);
    testsupport::pumpMessagesFor (1000);
    const int before = countShadedPixels (grabScreen (area, scratch), scale);

    // The side-chain button: (905, 515, 59, 23) on the design.
    const auto button =
        area.getPosition() + juce::Point<float> (934.0f * scale, 526.0f * scale).roundToInt();
    ASSERT_TRUE (
        runPumping ({ "xdotool", "mousemove", juce::String (button.x), juce::String (button.y) }));
    testsupport::pumpMessagesFor (100);
    ASSERT_TRUE (runPumping ({ "xdotool", "click", "1" }));

    juce::Image shot;
    const auto limit = juce::Time::getMillisecondCounter() + 20000;
    bool shaded = false;
    while (!shaded && juce::Time::getMillisecondCounter() < limit)
    {
        testsupport::pumpMessagesFor (250);
        shot = grabScreen (area, scratch);
        shaded = shot.isValid() && countShadedPixels (shot, scale) > before + 200;
    }
    EXPECT_TRUE (shaded) << "a conflict region shows";
    // Moves the pointer off the editor, so that the picture shows no hover state.
    runPumping ({ "xdotool", "mousemove", "0", "0" });
    testsupport::pumpMessagesFor (300);
    shot = grabScreen (area, scratch);
    scratch.deleteFile();

    ASSERT_TRUE (shot.isValid());
    const auto folder = buildFolder().getChildFile ("screenshots");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("hosted-editor-spectra-conflict.png");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
    }

    editor->setVisible (false);
    pumpUntilQuiet();
    editor.reset();
    pumpUntilQuiet();
    plugin->releaseResources();
}
} // namespace
