/*
 * Lists the UI-state parameters the editor listens to, and records in two atomic flags which kind
 * of change came until the message thread takes them.
 */
#include "editor/UIChangeFlags.h"

namespace qvpanel
{
std::vector<const qvp::ParameterRef*> editorListenedRefs (const qvp::StateParameterRefs& s)
{
    std::vector<const qvp::ParameterRef*> refs;
    qvp::forEachStateParameterRef (s, [&refs] (const qvp::ParameterRef& ref)
                                   { refs.push_back (&ref); });
    return refs;
}

bool isWindowSize (const qvp::StateParameterRefs& s, const qvp::ParameterRef& ref) noexcept
{
    // Compares addresses, so ref must be the member of s itself, not a copy.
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
