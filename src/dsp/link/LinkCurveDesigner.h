// LinkCurveDesigner: turns a link curve (control points with one curvature handle per segment)
// into a table of 1024 values, the curve inverted: entry m is 1 - y at about x = (m + 1) / 1024,
// clamped to 0 ... 1. Users take 1 - entry.
// Threads: one thread at a time (it runs a few times while the band listener is built, on the
// message thread); nothing here is for the audio thread.
#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdint>

class LinkCurveDesigner
{
public:
    static constexpr int kTableSize = 1024;
    static constexpr int kMaxPoints = 255;

    using Table = std::array<float, kTableSize>;

    /** Rebuilds the table from a curve tree: child "XY" holds the points (attributes "x", "y",
        0 ... 1, ascending in x), child "V" one handle per segment (only its "y" bends the
        segment). An invalid or empty tree gives an all-zero table. */
    void loadLinkCurve (const juce::ValueTree& curve);

    /** The same from the curve's XML text; text that does not parse gives an all-zero table. */
    void loadLinkCurve (const juce::String& xmlText);

    /** The table of the last load, to be copied by the caller. */
    const Table& getTable() const noexcept { return table; }

private:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    void designSegment (int index, int next);

    std::array<Point, kMaxPoints + 1> points{};
    std::array<Point, kMaxPoints + 1> handles{};
    std::uint8_t pointCount = 0;
    std::array<float, 2 * kTableSize> work{};
    Table table{};
};
