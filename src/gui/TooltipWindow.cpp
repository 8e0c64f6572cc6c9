/*
 * Wraps the framework's tooltip window so that one flag can suppress every tip.
 */
#include "gui/TooltipWindow.h"

namespace qvgui
{
TooltipWindow::TooltipWindow (juce::Component* parent, int delayMs)
    : juce::TooltipWindow (parent, delayMs)
{
}

juce::String TooltipWindow::getTipFor (juce::Component& component)
{
    return tipEnabled ? juce::TooltipWindow::getTipFor (component) : juce::String();
}
} // namespace qvgui
