// Dragging a band's main handle in an open editor with eight active dynamic bands, at a 60 Hz
// refresh rate: the message thread's processor time per curve frame, with the mouse events, the
// handle attachments, the listeners, the linked-edit checks, the pop-up and the painting all
// counted (needs an X display, e.g. xvfb-run). The curve builder's own thread is reported apart,
// as the whole process's time per frame. Argument 0 holds the pressed handle still, for the cost
// of the same editor without the movement.
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include "BenchDisplay.h"
#include "BenchTime.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace benchdisplay;

void set (juce::AudioProcessorValueTreeState& tree, size_t band, const char* stem, float plain)
{
    auto* param = tree.getParameter (qvp::appendSuffix (stem, band));
    param->setValueNotifyingHost (param->convertTo0to1 (plain));
}

void BM_DragHandleWithEightDynamicBands (benchmark::State& state)
{
    if (!prepareDisplay())
    {
        state.SkipWithError ("needs an X display");
        return;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    PluginProcessor processor;
    if (auto* rate = processor.state.getParameter ("refresh_rate"))
        rate->setValueNotifyingHost (rate->convertTo0to1 (2.0f)); // "60 Hz"
    const int types[]{ 0, 1, 0, 0, 2, 0, 0, 0 }; // peaks and shelves: all with a target handle
    const float freqs[]{ 40.0f, 120.0f, 300.0f, 700.0f, 1500.0f, 3000.0f, 6000.0f, 12000.0f };
    for (size_t b = 0; b < qvp::kBandNum; ++b)
    {
        set (processor.parametersNA, b, "active", 1.0f);
        set (processor.parameters, b, "f_type", float (types[b]));
        set (processor.parameters, b, "freq", freqs[b]);
        set (processor.parameters, b, "gain", b % 2 == 0 ? 4.0f : -4.0f);
        set (processor.parameters, b, "target_gain", b % 2 == 0 ? -3.0f : 3.0f);
        set (processor.parameters, b, "dynamic_on", 1.0f);
    }
    constexpr size_t dragged = 3;
    if (auto* selected = processor.parametersNA.getParameter ("selected_band_idx"))
        selected->setValueNotifyingHost (selected->convertTo0to1 (float (dragged)));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->addToDesktop (0);
    editor->setVisible (true);
    // The first editor decodes its pictures; then the builder's first passes place the handles.
    auto& curves = dynamic_cast<PluginEditor&> (*editor).getMainPanel().getCurvePanel();
    auto& dragger = curves.buttonPanel.filterButtonPanels[dragged]->mainDragger;
    const double placedBy = nowSeconds() + 60.0;
    while (dragger.getButtonTranslation().x < 0.0f && nowSeconds() < placedBy)
        juce::dispatchNextMessageOnSystemQueue (false);
    pumpFor (benchtime::isSmokeRun() ? 0.05 : 1.0);
    auto* peer = editor->getPeer();
    if (peer == nullptr)
    {
        state.SkipWithError ("the editor has no window");
        return;
    }
    const auto start = editor->getLocalPoint (&dragger, dragger.getButtonTranslation());
    juce::int64 eventTime = juce::Time::currentTimeMillis();
    auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods)
    {
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, ++eventTime);
    };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    send (start, {});
    send (start, left);

    const bool moving = state.range (0) != 0;
    const double window = benchtime::isSmokeRun() ? 0.05 : 3.0;
    double messageCpu = 0.0, processCpu = 0.0, wall = 0.0;
    long frames = 0;
    double phase = 0.0;
    for (auto _ : state)
    {
        const double t0 = nowSeconds();
        const double m0 = cpuSeconds (CLOCK_THREAD_CPUTIME_ID);
        const double p0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID);
        double lastFrame = curves.pacing.getLastRepaintTime();
        double nextEvent = t0;
        while (nowSeconds() < t0 + window)
        {
            juce::dispatchNextMessageOnSystemQueue (false);
            if (curves.pacing.getLastRepaintTime() != lastFrame)
            {
                lastFrame = curves.pacing.getLastRepaintTime();
                ++frames;
            }
            // A pointer that reports every 8 ms, circling over two octaves and 12 dB.
            if (moving && nowSeconds() >= nextEvent)
            {
                nextEvent += 0.008;
                phase += 0.05;
                send (start
                          + juce::Point<float> (float (120.0 * std::sin (phase)),
                                                float (80.0 * std::sin (0.7 * phase))),
                      left);
            }
        }
        messageCpu += cpuSeconds (CLOCK_THREAD_CPUTIME_ID) - m0;
        processCpu += cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - p0;
        wall += nowSeconds() - t0;
    }
    send (start, {});
    const auto& freq =
        *processor.parameters.getRawParameterValue (qvp::appendSuffix ("freq", dragged));
    if (moving && std::abs (freq.load() - freqs[dragged]) < 1.0f)
        state.SkipWithError ("the drag did not reach the handle");
    const double perFrame = frames > 0 ? 1000.0 / double (frames) : 0.0;
    state.counters["message_ms_per_frame"] = messageCpu * perFrame;
    state.counters["process_ms_per_frame"] = processCpu * perFrame;
    state.counters["frames_per_s"] = double (frames) / wall;
    state.SetLabel (moving ? "dragging; frames at 60 Hz: 16.7 ms each" : "held still");

    editor->setVisible (false);
    pumpFor (0.1);
    editor.reset();
    pumpFor (0.1);
}
BENCHMARK (BM_DragHandleWithEightDynamicBands)
    ->Arg (1)
    ->Arg (0)
    ->Unit (benchmark::kSecond)
    ->Iterations (benchtime::repeats (3));
} // namespace
