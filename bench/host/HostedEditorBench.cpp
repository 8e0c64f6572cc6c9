// The editor as a host meets it: the built bundle loaded through JUCE's VST3 hosting (as the host
// tests load it), the same audio playing through it in real time as a host's audio thread plays
// it, and its editor opened in a window of the host (needs an X display, e.g. xvfb-run) and closed
// again (the host deletes it), by turns. The editor's cost is the whole process's CPU time per
// second of wall time with the editor open minus with it closed: what the host pays for it, the
// plug-in's framework (its timers, its event handling in the host's message loop, its window) and
// the host's window included. While no editor is open, the plug-in's framework runs a message
// loop of its own (a thread that looks for messages every millisecond), which the open editor
// stops: the closed figure holds it (among the unnamed threads, with the analyzers, whose names
// are too long for Linux). Each round measures both states, in alternating order; the figure is
// the median over the rounds, with the least and the greatest beside it, and each thread's share
// open and closed (means over the rounds) shows where the time goes.
// BM_HostedEditorStill plays silence (nothing new to show), BM_HostedEditorNoiseDefaults plays
// noise with what a fresh editor shows (the pre and post spectra, the curves, the default refresh
// rate); their goals are at most 1 % and 5 % of one core. BM_HostedPlainWindow opens a plain
// window of the host of the editor's size instead: what the host's framework costs for any
// window it shows.
#include "host/HostedPlugin.h"
#include "support/NoisePlayer.h"

#include "BenchDisplay.h"
#include "BenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace
{
using namespace benchdisplay;

/** The CPU time of every thread of this process, by thread id, with its name. */
struct ThreadTimes
{
    struct Entry
    {
        juce::String name;
        double seconds = 0.0;
    };
    std::map<pid_t, Entry> threads;

    static ThreadTimes now()
    {
        static const auto processName = juce::File ("/proc/self/comm").loadFileAsString().trim();
        ThreadTimes times;
        for (const auto& task :
             juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            const auto tid = pid_t (task.getFileName().getIntValue());
            // A thread's CPU clock, as pthread_getcpuclockid makes it from the thread's id.
            const auto clock = clockid_t ((~clockid_t (tid) << 3) | 6);
            timespec t{};
            if (tid <= 0 || clock_gettime (clock, &t) != 0)
                continue;
            auto name = task.getChildFile ("comm").loadFileAsString().trim();
            // Linux keeps 15 characters of a name, and a longer one is refused: such a thread
            // keeps the name of the thread that started it, the process's.
            if (tid == getpid())
                name = "host message thread";
            else if (name == processName)
                name = "unnamed";
            times.threads[tid] = { name, double (t.tv_sec) + double (t.tv_nsec) * 1e-9 };
        }
        return times;
    }

    /** Each name's CPU time from before to this (a thread that started since counts from
        zero; one that ended since is missing, and its time is in the process's). */
    std::map<juce::String, double> since (const ThreadTimes& before) const
    {
        std::map<juce::String, double> byName;
        for (const auto& [tid, entry] : threads)
        {
            const auto earlier = before.threads.find (tid);
            byName[entry.name] +=
                entry.seconds - (earlier != before.threads.end() ? earlier->second.seconds : 0.0);
        }
        return byName;
    }
};

/** A while of the host's message loop: the process's CPU time, each thread name's, and the wall
    time. */
struct Window
{
    double process = 0.0, wall = 0.0;
    std::map<juce::String, double> threads;

    static Window measure (double seconds)
    {
        const auto threads0 = ThreadTimes::now();
        const double p0 = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID), t0 = nowSeconds();
        pumpFor (seconds);
        Window w;
        w.wall = nowSeconds() - t0;
        w.process = cpuSeconds (CLOCK_PROCESS_CPUTIME_ID) - p0;
        w.threads = ThreadTimes::now().since (threads0);
        return w;
    }

    double pct() const { return 100.0 * process / wall; }
    double pct (const juce::String& name) const
    {
        const auto found = threads.find (name);
        return found != threads.end() ? 100.0 * found->second / wall : 0.0;
    }
};

/** A host's own timers (its meters, its transport display): its message loop never waits long,
    as a host's does not, so that a window of the loop ends when it is due. */
struct HostTimer : juce::Timer
{
    HostTimer() { startTimerHz (20); }
    ~HostTimer() override { stopTimer(); }
    void timerCallback() override {}
};

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

/** What the host opens: the plug-in's editor in a window of the host, or (the reference) a plain
    window of the host of the editor's size, which shows what the host pays for any window it
    shows. */
enum class Shown
{
    editor,
    plainWindow
};

std::unique_ptr<juce::Component> openWindow (juce::AudioPluginInstance& plugin, Shown shown)
{
    std::unique_ptr<juce::Component> window;
    if (shown == Shown::editor)
        window.reset (plugin.createEditorIfNeeded());
    else
    {
        window = std::make_unique<juce::Component>();
        window->setSize (1000, 700);
        window->setOpaque (true);
    }
    if (window != nullptr)
    {
        window->addToDesktop (0);
        window->setVisible (true);
    }
    return window;
}

/** The cost of what is shown with this signal playing (see the file's head). */
void hostedCost (benchmark::State& state, testsupport::NoisePlayer::Signal signal, Shown shown)
{
    if (!prepareDisplay())
    {
        state.SkipWithError ("needs an X display");
        return;
    }
    juce::String error;
    auto plugin = host::instantiate (48000.0, 512, error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);
    const HostTimer hostTimer;
    const bool smoke = benchtime::isSmokeRun();
    const double seconds = smoke ? 0.05 : 4.0, settle = smoke ? 0.05 : 1.0;

    std::vector<double> differences, opens, closeds;
    std::map<juce::String, std::pair<double, double>> threadShares; // open, closed

    {
        testsupport::NoisePlayer player (*plugin, signal);
        pumpFor (settle);
        for (auto _ : state)
        {
            // Alternating which comes first: a drift of the machine's load weighs on both alike.
            const bool openFirst = differences.size() % 2 == 1;
            Window open, closed;
            if (!openFirst)
                closed = Window::measure (seconds);
            {
                auto window = openWindow (*plugin, shown);
                if (window == nullptr)
                {
                    state.SkipWithError ("the plug-in made no editor");
                    break;
                }
                pumpFor (settle); // the first paints and the builder's first passes
                open = Window::measure (seconds);
                window->setVisible (false);
                host::pumpUntilQuiet();
                window.reset();
                host::pumpUntilQuiet();
            }
            pumpFor (settle);
            if (openFirst)
                closed = Window::measure (seconds);

            differences.push_back (open.pct() - closed.pct());
            opens.push_back (open.pct());
            closeds.push_back (closed.pct());
            for (const auto& entry : open.threads)
                threadShares[entry.first].first += open.pct (entry.first);
            for (const auto& entry : closed.threads)
                threadShares[entry.first].second += closed.pct (entry.first);
        }
    }
    plugin->releaseResources();
    if (differences.empty())
        return;

    state.counters["editor_pct"] = median (differences);
    state.counters["editor_min_pct"] = *std::min_element (differences.begin(), differences.end());
    state.counters["editor_max_pct"] = *std::max_element (differences.begin(), differences.end());
    state.counters["open_pct"] = median (opens);
    state.counters["closed_pct"] = median (closeds);
    // Where the time goes: each thread's share open and closed (means over the rounds), the
    // largest difference first.
    const auto rounds = double (differences.size());
    std::vector<std::pair<juce::String, std::pair<double, double>>> shares (threadShares.begin(),
                                                                            threadShares.end());
    std::sort (shares.begin(), shares.end(),
               [] (const auto& a, const auto& b)
               {
                   return std::abs (a.second.first - a.second.second)
                          > std::abs (b.second.first - b.second.second);
               });
    juce::String label;
    if (shown == Shown::editor)
        label << "goal: editor_pct <= "
              << (signal == testsupport::NoisePlayer::Signal::silence ? "1" : "5") << " %;";
    label << " by thread, open/closed %:";
    for (size_t i = 0; i < std::min<size_t> (shares.size(), 6); ++i)
        label << " " << shares[i].first.replaceCharacter (' ', '_') << " "
              << juce::String (shares[i].second.first / rounds, 2) << "/"
              << juce::String (shares[i].second.second / rounds, 2);
    state.SetLabel (label.toStdString());
}

void BM_HostedEditorStill (benchmark::State& state)
{
    hostedCost (state, testsupport::NoisePlayer::Signal::silence, Shown::editor);
}
BENCHMARK (BM_HostedEditorStill)->Unit (benchmark::kSecond)->Iterations (benchtime::repeats (5));

void BM_HostedEditorNoiseDefaults (benchmark::State& state)
{
    hostedCost (state, testsupport::NoisePlayer::Signal::noise, Shown::editor);
}
BENCHMARK (BM_HostedEditorNoiseDefaults)
    ->Unit (benchmark::kSecond)
    ->Iterations (benchtime::repeats (5));

// The reference: a plain window of the host (what the host's framework costs for any window).
void BM_HostedPlainWindow (benchmark::State& state)
{
    hostedCost (state, testsupport::NoisePlayer::Signal::silence, Shown::plainWindow);
}
BENCHMARK (BM_HostedPlainWindow)->Unit (benchmark::kSecond)->Iterations (benchtime::repeats (5));
} // namespace

// A host's process: one message manager for the whole run (the plug-in's module stays loaded
// from its first use to the end, as in a host).
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
