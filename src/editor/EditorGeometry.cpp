#include "editor/EditorGeometry.h"

#include <algorithm>

namespace qvpanel
{
void configureEditorConstrainer (juce::ComponentBoundsConstrainer& constrainer)
{
    constrainer.setFixedAspectRatio (kEditorAspectRatio);
    constrainer.setMinimumSize (kMinimumWidth, kMinimumHeight);
}

float editorScale (int windowWidth) noexcept
{
    return float (windowWidth) / 1000.0f;
}

juce::AffineTransform editorTransform (int windowWidth) noexcept
{
    const auto scale = editorScale (windowWidth);
    return juce::AffineTransform::scale (scale, scale);
}

bool isInCreditsCorner (juce::Point<int> p, int width, int height) noexcept
{
    const int left = width - std::min (width, 100);
    const int bottom = std::min (height, 100);
    return p.x >= left && p.x < width && p.y >= 0 && p.y < bottom;
}
} // namespace qvpanel
