// The parameter lists of the three trees as the product defines them, written out by hand so that
// the layout code is checked against an independent table. Shared by the in-process layout tests
// and the host-level tests.
#pragma once

#include <string>
#include <vector>

namespace expected
{
// One row of the expected tables: a parameter's identifier, name, label, default on the host's 0
// to 1 scale, and two flags.
struct Param
{
    std::string id;    // base identifier (band parameters get the suffix appended)
    std::string name;  // name text (band parameters: display name = name + suffix)
    std::string label; // unit text the host sees
    double normalisedDefault;
    bool automatable;
    bool meta;
};

// Prefixes a '0' to one digit, so band 3 gives "03"; the loops below pass only 0 to 7.
inline std::string twoDigits (int band)
{
    std::string s (1, '0');
    s.push_back (char ('0' + band));
    return s;
}

inline constexpr double kAttack100 = 0.32448;  // 100 ms on the attack range (skew log10 2)
inline constexpr double kRelease500 = 0.39376; // 500 ms on the release range
// (4 − 1) / (20 − 1) = 3/19 ≈ 0.158.
inline constexpr double kRatio4 = 3.0 / 19.0;  // 4 on the linear ratio range 1 ... 20

/** The 34 parameters of one band, in host order. */
inline const std::vector<Param>& band()
{
    // The table is built on the first call and returned by reference on every later one; its 34
    // rows are the order that each band's parameters take in the automatable tree.
    static const std::vector<Param> table{
        { "bypass", "Bypass", "Bypass", 1.0, true, false },
        { "solo", "Solo", "Solo", 0.0, false, true },
        { "f_type", "Type", "Type", 0.0, false, true },
        { "slope", "Slope", "Slope", 0.0, true, false },
        { "freq", "Freq", "Freq", 0.5, true, true },
        { "gain", "Gain", "Gain", 0.5, true, false },
        { "Q", "Q", "Q", 0.5, true, true },
        { "lr_type", "LRType", "LRType", 0.0, true, false },
        { "dr_type", "Direction", "Direction", 0.0, false, true },
        { "dynamic_on", "Dynamic ON", "Dynamic ON", 1.0, false, true },
        { "side_solo", "Side Solo", "Side Solo", 0.0, false, true },
        { "target_gain", "Target Gain", "Target Gain", 0.5, false, true },
        { "target_Q", "Target Q", "Target Q", 0.5, false, true },
        { "threshold", "Threshold (dB)", "Threshold (dB)", 1.0, true, false },
        { "thresholdDelta", "ThresholdDelta (dB)", "ThresholdDelta (dB)", 1.0, false, true },
        { "qThreshDelta", "qThreshDelta (dB)", "qThreshDelta (dB)", 1.0, false, false },
        { "knee_width", "Knee Width", "Knee Width", 0.5, false, true },
        { "ratio", "ratio", "ratio", kRatio4, false, true },
        { "side_freq", "Side Freq", "Side Freq", 0.5, false, false },
        { "attack", "Attack", "Attack", kAttack100, false, true },
        { "release", "Release", "Release", kRelease500, false, true },
        { "side_Q", "Side Q", "Side Q", 0.5, false, false },
        { "single_dyn_link", "Dynamic Link", "Dynamic Link", 0.0, false, true },
        { "flux", "Flux", "Flux", 0.5, true, false },
        { "autoAttack", "Auto Attack", "Auto Attack", 0.0, true, true },
        { "targetAttackParam", "Target Attack", "Target Attack", kAttack100, false, true },
        { "attackPeakSmoothParam", "Attack Peak Smooth", "Attack Peak Smooth", 0.0, false, true },
        { "attackRmsSmoothParam", "Attack RMS Smooth", "Attack RMS Smooth", 0.0, false, true },
        { "attackMixParam", "Attack Mix", "Attack Mix", 0.0, false, true },
        { "autoRelease", "Auto Release", "Auto Release", 0.0, true, true },
        { "targetReleaseParam", "Target Release", "Target Release", 0.0, false, true },
        { "releasePeakSmoothParam", "Release Peak Smooth", "Release Peak Smooth", 0.0, false,
          true },
        { "releaseRmsSmoothParam", "Release RMS Smooth", "Release RMS Smooth", 0.0, false, true },
        { "releaseMixParam", "Release Mix", "Release Mix", 0.0, false, true },
    };
    return table;
}

/** The eleven global parameters after the bands, in host order. */
inline const std::vector<Param>& globals()
{
    // There are 11 rows; automatable() appends them once, unsuffixed, after all eight bands.
    static const std::vector<Param> table{
        { "side_chain", "Side Chain", "Side Chain", 0.0, true, false },
        { "dyn_lookahead", "Dynamic Lookahead", "Dynamic Lookahead", 0.5, false, false },
        { "dyn_rms", "Dynamic RMS", "Dynamic RMS", 0.5, false, false },
        { "effect_on", "Effect ON", "Effect ON", 1.0, true, false },
        { "phase_flip", "Phase Flip", "Phase Flip", 0.0, false, false },
        { "scale", "Scale", "Scale", 0.75, false, false },
        { "globalMix", "Mix", "Mix", 1.0, true, false },
        { "output_gain", "Output Gain", "Output Gain", 0.5, true, false },
        { "filter_structure", "Filter Structure", "Filter Structure", 0.0, false, false },
        { "dyn_hq", "Dynamic HQ", "Dynamic HQ", 1.0, false, false },
        { "zero_latency", "Zero Latency", "Zero Latency", 0.0, false, false },
    };
    return table;
}

/** The automatable tree in host order: 8 × 34 band parameters with suffixes, then the globals. */
inline std::vector<Param> automatable()
{
    // The rows are grouped by band: all 34 of band 0, then all 34 of band 1, and so on, giving 8 ×
    // 34 + 11 = 283 rows in total.
    std::vector<Param> all;
    for (int b = 0; b < 8; ++b)
        for (auto p : band())
        {
            const std::string suffix = twoDigits (b);
            p.id += suffix;
            p.name += suffix;
            all.push_back (p);
        }
    for (const auto& p : globals())
        all.push_back (p);
    return all;
}

/** The non-automatable tree, in layout order. */
inline std::vector<Param> nonAutomatable()
{
    // There are 14 fixed rows before the per-band rows, 22 rows in all.
    std::vector<Param> all{
        { "selected_band_idx", "", "", 0.0, true, false },
        { "maximum_db", "", "", 0.5, true, false },
        { "minimum_fft_db", "", "", 1.0 / 3.0, true, false },
        { "fft_pre_on", "", "", 0.5, true, false },
        { "fft_post_on", "", "", 0.5, true, false },
        { "fft_side_on", "", "", 0.0, true, false },
        { "fft_speed", "", "", 0.4, true, false },
        { "fft_tilt", "", "", 0.75, true, false },
        { "conflict_on", "", "", 1.0, true, false },
        { "conflict_strength", "NA", "NA", 0.36, false, false },
        // 3.6 of 0 ... 6 with skew ln 0.5 / ln(1/6): 0.6^0.3868528
        { "conflict_scale", "NA", "NA", 0.820686, false, false },
        { "match_panel_show", "", "", 0.0, false, false },
        { "match_analyzer_on", "", "", 0.0, false, false },
        { "match_analyzer_l_weight", "NA", "NA", 0.5, false, false },
    };
    // Each band adds one row. For b = 5 this gives id "active05" and name "Active05", while the
    // label stays the unsuffixed "Active".
    for (int b = 0; b < 8; ++b)
        all.push_back (
            { "active" + twoDigits (b), "Active" + twoDigits (b), "Active", 0.0, true, false });
    return all;
}

/** The UI-state tree, in layout order. */
inline std::vector<Param> uiState()
{
    // There are 19 fixed rows before the colour rows; with 11 colours of four rows each and four
    // trailing rows, the tree has 67.
    std::vector<Param> all{
        { "window_w", "NA", "NA", 500.0 / 1500.0, false, false },
        { "window_h", "NA", "NA", 350.0 / 1050.0, false, false },
        { "wheel_sensitivity", "", "", 1.0, false, false },
        { "wheel_fine_sensitivity", "", "", 0.11 / 0.99, false, false },
        { "wheel_shift_reverse", "", "", 0.0, false, false },
        { "drag_sensitivity", "", "", 1.0, false, false },
        { "drag_fine_sensitivity", "", "", 0.24 / 0.99, false, false },
        { "rotary_style", "", "", 1.0, false, false },
        { "rotary_drag_sensitivity", "", "", 8.0 / 30.0, false, false },
        { "slider_double_click_func", "", "", 1.0, false, false },
        { "refresh_rate", "", "", 0.25, false, false },
        { "fft_order", "", "", 0.5, false, false },
        { "fft_extra_tilt", "", "", 0.5, false, false },
        { "fft_extra_speed", "", "", 0.5, false, false },
        { "single_curve_thickness", "", "", 0.25, false, false },
        { "sum_curve_thickness", "", "", 0.25, false, false },
        { "default_pass_filter_slope", "", "", 1.0 / 6.0, false, false },
        { "global_dyn_link", "Global Dynamic Link", "Global Dynamic Link", 1.0, false, false },
        { "renderer", "Renderer", "Renderer", 0.0, false, false },
    };
    // Channels are written as 0 to 255 bytes and opacity as a fraction already on the 0 to 1
    // scale.
    struct Colour
    {
        const char* name;
        int r, g, b;
        double o;
    };
    const Colour colours[]{
        { "pre", 247, 246, 244, 0.1 },
        { "post", 247, 246, 244, 0.1 },
        { "side", 252, 18, 197, 0.1 },
        { "grid", 247, 246, 244, 0.25 },
        { "tag", 137, 125, 109, 1.0 },
        { "text", 247, 246, 244, 1.0 },
        { "background", 20, 16, 9, 1.0 },
        { "shadow", 0, 0, 0, 1.0 },
        { "glow", 70, 66, 62, 1.0 },
        { "gain", 247, 246, 244, 1.0 },
        { "side_loudness", 247, 246, 244, 0.33 },
    };
    // Each colour becomes four consecutive rows, in the order _r, _g, _b, _o. Channels are divided
    // by 255, so side's red gives 252 / 255 ≈ 0.988; opacity is used as written.
    for (const auto& c : colours)
    {
        const std::string n = c.name;
        all.push_back ({ n + "_r", "", "", c.r / 255.0, true, false });
        all.push_back ({ n + "_g", "", "", c.g / 255.0, true, false });
        all.push_back ({ n + "_b", "", "", c.b / 255.0, true, false });
        all.push_back ({ n + "_o", "", "", c.o, true, false });
    }
    // These four rows come after all the colour rows.
    all.push_back ({ "colour_map_1_idx", "", "", 0.2, true, false });
    all.push_back ({ "colour_map_2_idx", "", "", 1.0, true, false });
    all.push_back ({ "tool_tip_on", "", "", 1.0, true, false });
    all.push_back ({ "tool_tip_lang", "", "", 1.0 / 7.0, true, false });
    return all;
}
} // namespace expected
