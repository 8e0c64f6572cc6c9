#include "editor/UIChangeFlags.h"

namespace qvpanel
{
std::array<const qvp::ParameterRef*, 51> editorListenedRefs (const qvp::StateParameterRefs& s)
{
    return { &s.windowW,
             &s.windowH,
             &s.text.red,
             &s.text.green,
             &s.text.blue,
             &s.background.red,
             &s.background.green,
             &s.background.blue,
             &s.shadow.red,
             &s.shadow.green,
             &s.shadow.blue,
             &s.glow.red,
             &s.glow.green,
             &s.glow.blue,
             &s.pre.red,
             &s.pre.green,
             &s.pre.blue,
             &s.pre.opacity,
             &s.post.red,
             &s.post.green,
             &s.post.blue,
             &s.post.opacity,
             &s.side.red,
             &s.side.green,
             &s.side.blue,
             &s.side.opacity,
             &s.grid.red,
             &s.grid.green,
             &s.grid.blue,
             &s.grid.opacity,
             &s.gain.red,
             &s.gain.green,
             &s.gain.blue,
             &s.gain.opacity,
             &s.sideLoudness.red,
             &s.sideLoudness.green,
             &s.sideLoudness.blue,
             &s.sideLoudness.opacity,
             &s.colourMap1Idx,
             &s.colourMap2Idx,
             &s.wheelSensitivity,
             &s.wheelFineSensitivity,
             &s.rotaryStyle,
             &s.rotaryDragSensitivity,
             &s.sliderDoubleClickFunc,
             &s.refreshRate,
             &s.fftExtraTilt,
             &s.fftExtraSpeed,
             &s.singleCurveThickness,
             &s.sumCurveThickness,
             &s.defaultPassFilterSlope };
}

bool isWindowSize (const qvp::StateParameterRefs& s, const qvp::ParameterRef& ref) noexcept
{
    return &ref == &s.windowW || &ref == &s.windowH;
}

void UIChangeFlags::note (bool isWindowSizeChange) noexcept
{
    if (isWindowSizeChange)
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
