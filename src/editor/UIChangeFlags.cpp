#include "editor/UIChangeFlags.h"

namespace qvpanel
{
const std::array<const char*, 51> kEditorListenedIDs{
    "window_w",
    "window_h",
    "text_r",
    "text_g",
    "text_b",
    "background_r",
    "background_g",
    "background_b",
    "shadow_r",
    "shadow_g",
    "shadow_b",
    "glow_r",
    "glow_g",
    "glow_b",
    "pre_r",
    "pre_g",
    "pre_b",
    "pre_o",
    "post_r",
    "post_g",
    "post_b",
    "post_o",
    "side_r",
    "side_g",
    "side_b",
    "side_o",
    "grid_r",
    "grid_g",
    "grid_b",
    "grid_o",
    "gain_r",
    "gain_g",
    "gain_b",
    "gain_o",
    "side_loudness_r",
    "side_loudness_g",
    "side_loudness_b",
    "side_loudness_o",
    "colour_map_1_idx",
    "colour_map_2_idx",
    "wheel_sensitivity",
    "wheel_fine_sensitivity",
    "rotary_style",
    "rotary_drag_sensitivity",
    "slider_double_click_func",
    "refresh_rate",
    "fft_extra_tilt",
    "fft_extra_speed",
    "single_curve_thickness",
    "sum_curve_thickness",
    "default_pass_filter_slope",
};

bool isWindowSizeID (const juce::String& id) noexcept
{
    return id == "window_w" || id == "window_h";
}

void UIChangeFlags::note (const juce::String& id) noexcept
{
    if (isWindowSizeID (id))
        isSizeChange.exchange (true);
    else
        isLookChange.exchange (true);
}

bool UIChangeFlags::takeLookRefresh() noexcept
{
    isSizeChange.exchange (false);
    return isLookChange.exchange (false);
}
} // namespace qvpanel
