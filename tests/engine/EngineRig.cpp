/*
 * Implements the engine test rig and its measurement helpers. The parameter setters map plain
 * values through each parameter's own range to normalised values and pass them on with host
 * notification. `prepare` sets the bus layout and sample rate, then delivers pending realtime
 * updates. `run` pushes a copy of the input through `processBlock` in host-sized slices. The pump
 * helpers deliver the realtime updaters' pending work on every message-loop step. The signal
 * helpers build silence, phase-zero tones and seeded noise, and read back tone amplitudes, bit
 * differences and peak positions.
 */
#include "EngineRig.h"

#include "dsp/chore/RealtimeAsyncUpdater.h"
#include "params/ParamDefs.h"
#include "support/MessagePump.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstring>

namespace enginetest
{
double dB (double ratio)
{
    // For example, a ratio of 0.5 gives about -6.02 and a ratio of 2 about +6.02. A ratio of 0
    // gives -infinity through log10.
    return 20.0 * std::log10 (ratio);
}

bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    // Pending updates are delivered before `done` is evaluated, so each check sees the work the
    // audio path has posted so far.
    return testsupport::pumpMessagesUntil (
        [&]
        {
            qvdsp::chore::RealtimeAsyncUpdater::deliverPendingUpdates();
            return done();
        },
        timeoutMs);
}

void pumpFor (int ms)
{
    // The predicate is never true, so this runs until the timeout, and the result is discarded.
    pumpUntil ([] { return false; }, ms);
}

void Rig::set (const juce::String& id, float value)
{
    auto* p = processor.parameters.getParameter (id);
    jassert (p != nullptr);
    // `convertTo0to1` applies the parameter's own range, so a choice parameter takes its index and
    // a dB parameter takes its dB value.
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void Rig::setBand (size_t band, const char* stem, float value)
{
    // The identifier is the stem joined to the band index by `qvp::appendSuffix`.
    set (qvp::appendSuffix (stem, band), value);
}

void Rig::setNA (const juce::String& id, float value)
{
    // This works like `set`, but looks the identifier up in `processor.parametersNA`.
    auto* p = processor.parametersNA.getParameter (id);
    jassert (p != nullptr);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

float Rig::plain (const juce::String& id)
{
    auto* p = processor.parameters.getParameter (id);
    // This is the inverse of `set`: it reads the normalised value and maps it back to plain units.
    return p->convertFrom0to1 (p->getValue());
}

void Rig::staticBand (size_t band, int type, float freq, float gainDB, float q, int lrType,
                      int slope)
{
    // The band's `active` switch lives in the `parametersNA` tree; everything else is in the main
    // tree.
    setNA (qvp::appendSuffix ("active", band), 1.0f);
    setBand (band, "dynamic_on", 0.0f);
    setBand (band, "f_type", float (type));
    setBand (band, "slope", float (slope));
    setBand (band, "freq", freq);
    setBand (band, "gain", gainDB);
    setBand (band, "Q", q);
    setBand (band, "lr_type", float (lrType));
    setBand (band, "bypass", 0.0f);
}

void Rig::prepare (double sampleRate, int maximumBlock, Set main, Set side)
{
    juce::AudioProcessor::BusesLayout layout;
    // The inputs are the main bus plus a side-chain bus and the output is the main bus only. With
    // the defaults that makes four input channels, so buffers passed to `run` hold main L/R in
    // channels 0–1 and side L/R in channels 2–3.
    layout.inputBuses = { main, side };
    layout.outputBuses = { main };
    processor.setBusesLayout (layout);
    // `fs` is stored so the helpers that take the rig (`toneGains`) build signals at the prepared
    // rate.
    fs = sampleRate;
    processor.prepareToPlay (sampleRate, maximumBlock);
    // This delivers the latency report posted during preparation, so `latency()` is current when
    // `prepare` returns.
    settle();
}

void Rig::settle()
{
    qvdsp::chore::RealtimeAsyncUpdater::deliverPendingUpdates();
}

template <typename Sample>
juce::AudioBuffer<Sample> Rig::run (const juce::AudioBuffer<Sample>& input, int blockSize,
                                    const std::function<void (int)>& afterBlock)
{
    // Processing happens in place on this copy, which leaves the caller's input untouched.
    juce::AudioBuffer<Sample> output (input);
    const int n = output.getNumSamples();
    for (int start = 0; start < n; start += blockSize)
    {
        // The block aliases the output's channel memory at offset `start` without copying, so
        // `processBlock` writes straight into `output`. For example, n = 1000 with `blockSize` 512
        // gives blocks of 512 and 488, and `afterBlock` receives 512 and then 1000.
        juce::AudioBuffer<Sample> block (output.getArrayOfWritePointers(), output.getNumChannels(),
                                         start, std::min (blockSize, n - start));
        processor.processBlock (block, midi);
        if (afterBlock)
            afterBlock (start + block.getNumSamples());
    }
    return output;
}

// Explicit instantiations let the template body stay in this source file while both sample types
// link.
template juce::AudioBuffer<double> Rig::run (const juce::AudioBuffer<double>&, int,
                                             const std::function<void (int)>&);
template juce::AudioBuffer<float> Rig::run (const juce::AudioBuffer<float>&, int,
                                            const std::function<void (int)>&);

Buffer silence (int channels, int n)
{
    Buffer b (channels, n);
    b.clear();
    return b;
}

BitDifferences bitDifferences (const Buffer& a, const Buffer& b, int n)
{
    BitDifferences found;
    // Only channels 0 and 1 are compared, so both buffers need at least two channels and n
    // samples.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const double x = a.getSample (ch, i), y = b.getSample (ch, i);
            // Comparing bytes rather than values means -0.0 and 0.0 count as different, while
            // identical NaNs count as equal.
            if (std::memcmp (&x, &y, sizeof (double)) != 0)
            {
                ++found.count;
                // Channel 1 can differ earlier than channel 0, hence the minimum over both
                // channels rather than the first hit.
                if (found.firstAt < 0 || i < found.firstAt)
                    found.firstAt = i;
            }
        }
    return found;
}

void addTone (Buffer& buffer, int ch, double freq, double fs, double amplitude)
{
    auto* x = buffer.getWritePointer (ch);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        x[i] += amplitude * std::sin (2.0 * kPi * freq * double (i) / fs);
}

void addNoise (Buffer& buffer, double amplitude, int seed)
{
    // The same seed yields the same noise. `nextDouble` lies in [0, 1), so the added values lie in
    // [-amplitude, amplitude).
    juce::Random random (seed);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.getWritePointer (ch)[i] += amplitude * (2.0 * random.nextDouble() - 1.0);
}

template <typename Sample>
double toneAmplitude (const juce::AudioBuffer<Sample>& buffer, int ch, double freq, double fs,
                      int start, int n)
{
    // Least squares fit of a sin + b cos: solve the 2 x 2 normal equations.
    double ss = 0.0, cc = 0.0, sc = 0.0, xs = 0.0, xc = 0.0;
    const auto* x = buffer.getReadPointer (ch);
    for (int i = start; i < start + n; ++i)
    {
        // The phase is counted from sample 0, not from `start`, the same reference `addTone` uses.
        const double phase = 2.0 * kPi * freq * double (i) / fs;
        const double s = std::sin (phase), c = std::cos (phase);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        xs += double (x[i]) * s;
        xc += double (x[i]) * c;
    }
    const double det = ss * cc - sc * sc;
    // Cramer's rule on the normal equations. For x = A sin(phase) exactly, xs = A·ss and xc =
    // A·sc, so a = A and b = 0.
    const double a = (xs * cc - xc * sc) / det;
    const double b = (xc * ss - xs * sc) / det;
    return std::hypot (a, b);
}

template double toneAmplitude (const juce::AudioBuffer<double>&, int, double, double, int, int);
template double toneAmplitude (const juce::AudioBuffer<float>&, int, double, double, int, int);

std::array<double, 2> toneGains (Rig& rig, double freq, std::array<double, 4> amplitudes,
                                 double reference, double settleSeconds)
{
    // With the default 0.6 s at 48 kHz this is 28800 samples, followed by a 4800-sample measuring
    // window.
    const int settle = int (settleSeconds * rig.fs);
    const int window = int (0.1 * rig.fs);
    auto input = silence (4, settle + window);
    for (int ch = 0; ch < 4; ++ch)
        if (amplitudes[size_t (ch)] != 0.0)
            addTone (input, ch, freq, rig.fs, amplitudes[size_t (ch)]);
    const auto output = rig.run (input, 512);
    // Only the two main output channels are measured, over the window after the settling span.
    return { toneAmplitude (output, 0, freq, rig.fs, settle, window) / reference,
             toneAmplitude (output, 1, freq, rig.fs, settle, window) / reference };
}

template <typename Sample>
int peakIndex (const juce::AudioBuffer<Sample>& buffer, int ch)
{
    int best = 0;
    const auto* x = buffer.getReadPointer (ch);
    // A strictly greater test keeps the earliest index on ties. A buffer of one sample, or none,
    // returns 0.
    for (int i = 1; i < buffer.getNumSamples(); ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return best;
}

template int peakIndex (const juce::AudioBuffer<double>&, int);
template int peakIndex (const juce::AudioBuffer<float>&, int);
} // namespace enginetest
