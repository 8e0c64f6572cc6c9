// The display layers inside the editor on a display (Xvfb): solo never outlives the editor, and a
// picture of the editor with live spectra (pink noise on the main input, a band of noise on the
// side chain) and the conflict shading where they meet, with the display threads' CPU shares.
#include "dsp/ControllerView.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "support/EditorRig.h"
#include "support/GuiFixture.h"
#include "support/MessagePump.h"
#include "support/NoisePlayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>

namespace
{
/** CPU time in clock ticks of each of this process's threads, with its system name. */
std::map<int, std::pair<juce::String, long>> threadTicks()
{
    std::map<int, std::pair<juce::String, long>> out;
    for (const auto& task :
         juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
    {
        const auto stat = task.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (
            stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");
        // After the name: state is field 0, utime field 11, stime field 12.
        out[task.getFileName().getIntValue()] = {
            task.getChildFile ("comm").loadFileAsString().trim(),
            long (fields[11].getLargeIntValue() + fields[12].getLargeIntValue())
        };
    }
    return out;
}

using EditorLayers = testsupport::EditorRig;

TEST_F (EditorLayers, ClosingTheEditorEndsSolo)
{
    processor->parametersNA.getParameter ("selected_band_idx")
        ->setValueNotifyingHost (
            processor->parametersNA.getParameter ("selected_band_idx")->convertTo0to1 (3.0f));
    open();
    setPlain (processor->parameters, "solo03", 1.0f);
    ASSERT_TRUE (processor->controller.view().isSoloOn());

    editor.reset();
    EXPECT_FALSE (processor->controller.view().isSoloOn()) << "the audio is no longer soloed";
    EXPECT_EQ (processor->parameters.getRawParameterValue ("solo03")->load(), 0.0f);
    EXPECT_EQ (processor->parameters.getRawParameterValue ("side_solo03")->load(), 0.0f);
}

TEST_F (EditorLayers, TheAnalyzersAreFedOnlyWhileAnEditorIsOpen)
{
    processor->prepareToPlay (48000.0, 512);
    auto& controller = processor->controller;
    juce::AudioBuffer<float> block (processor->getTotalNumInputChannels(), 512);
    juce::MidiBuffer midi;
    const auto play = [&]
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (ch, i, 0.1f * float ((i * 7 + ch) % 13 - 6));
        processor->processBlock (block, midi);
    };
    const auto queued = [&]
    {
        return controller.view().prePostAnalyzer().core.abstractFifo.getNumReady()
               + controller.view().conflictAnalyzer().core.abstractFifo.getNumReady();
    };

    open();
    // The workers stopped, so that nothing drains the queues while the test reads them.
    controller.view().prePostAnalyzer().stopThread (-1);
    controller.view().conflictAnalyzer().stopThread (-1);
    controller.view().prePostAnalyzer().setON (true);
    controller.view().conflictAnalyzer().setON (true);
    play();
    EXPECT_GT (controller.view().prePostAnalyzer().core.abstractFifo.getNumReady(), 0) << "open";
    EXPECT_GT (controller.view().conflictAnalyzer().core.abstractFifo.getNumReady(), 0) << "open";

    editor.reset();
    testsupport::pumpMessagesFor (50);
    // Even with both analyzers still switched on, a closed editor takes nothing from the blocks.
    controller.view().prePostAnalyzer().setON (true);
    controller.view().conflictAnalyzer().setON (true);
    const int before = queued();
    for (int n = 0; n < 4; ++n)
        play();
    EXPECT_EQ (queued(), before) << "closed";
}

TEST_F (EditorLayers, PictureWithSpectraAndAConflict)
{
    processor->prepareToPlay (48000.0, 512);
    processor->state.getParameter ("refresh_rate")
        ->setValueNotifyingHost (
            processor->state.getParameter ("refresh_rate")->convertTo0to1 (2.0f));
    auto& e = open();
    e.setBoundsConstrained ({ 0, 0, 1000, 700 });
    // The external side chain switched on in the editor shows its spectrum and the collisions.
    e.getMainPanel().getSideChainButton().triggerClick();
    ASSERT_TRUE (testsupport::pumpMessagesUntil (
        [&] { return processor->controller.view().conflictAnalyzer().isON.load(); }));
    testsupport::NoisePlayer player (*processor);

    auto& curves = e.getMainPanel().getCurvePanel();
    ASSERT_TRUE (testsupport::pumpMessagesUntil (
        [&]
        {
            const juce::SpinLock::ScopedLockType holding (curves.fftPanel.pathLock);
            return !curves.fftPanel.preDisplayPath.isEmpty()
                   && !curves.fftPanel.sideDisplayPath.isEmpty();
        },
        10000))
        << "both spectra arrive";
    EXPECT_TRUE (testsupport::pumpMessagesUntil (
        [&]
        {
            if (!curves.conflictPanel.isVisible())
                return false;
            const auto& g = curves.conflictPanel.getGradient();
            for (int i = 0; i < g.getNumColours(); ++i)
                if (g.getColour (i).getAlpha() > 40)
                    return true;
            return false;
        },
        10000))
        << "a conflict region shows";
    // Every thread's share of one core over three seconds with the editor at 60 Hz. The
    // analyzers' names are too long for the system, so their threads carry the process's name;
    // the message thread is the process's first thread.
    const long ticksPerSecond = sysconf (_SC_CLK_TCK);
    const auto before = threadTicks();
    testsupport::pumpMessagesFor (3000);
    const auto after = threadTicks();
    for (const auto& [tid, entry] : after)
    {
        const auto old = before.find (tid);
        const long used = entry.second - (old == before.end() ? 0 : old->second.second);
        std::printf ("CPU share of one core: thread %d \"%s\"%s %.1f %%\n", tid,
                     entry.first.toRawUTF8(), tid == int (getpid()) ? " (message)" : "",
                     100.0 * double (used) / double (3 * ticksPerSecond));
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    ASSERT_TRUE (folder.createDirectory());
    const auto save = [&] (const juce::String& name)
    {
        const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    };
    save ("editor-spectra-conflict-1000x700.png");

    // The smallest size, once the display has followed it.
    e.setBoundsConstrained ({ 0, 0, 500, 350 });
    ASSERT_EQ (e.getWidth(), 500);
    const int passes = curves.repaintTracker.getCompletedPasses();
    EXPECT_TRUE (testsupport::pumpMessagesUntil (
        [&] { return curves.repaintTracker.getCompletedPasses() > passes + 10; }, 10000));
    save ("editor-spectra-conflict-500x350.png");
}
} // namespace
