#include "editor/PluginEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorTypeface.h"
#include "editor/HostWindow.h"
#include "panel/curve/RepaintPacing.h"
#include "processor/PluginProcessor.h"

namespace
{
/** The interval of the timer that paces the display at the chosen refresh rate when the display
    sends no blanks: a millisecond longer than the least time between curve repaints, so that each
    of its ticks is due. */
int refreshTimerIntervalMs (size_t refreshRateIndex) noexcept
{
    return kRefreshIntervalsMs[std::min (refreshRateIndex, kRefreshIntervalsMs.size() - 2)] + 1;
}

/** Starts decoding the pictures the first paint of an editor on this processor draws. */
std::unique_ptr<qvgui::ImagePreload> preloadFirstOpenPictures (PluginProcessor& processor)
{
    auto preload = std::make_unique<qvgui::ImagePreload> (qvpanel::firstOpenPictures());
    for (const auto& name : qvpanel::firstOpenTogglePictures())
        preload->add (name);

    // The background's size follows the display's scale, which the framework knows once its
    // desktop is up; the first time that takes a while (on Linux without a settings daemon it
    // waits for a child process asking the desktop's theme), in which the workers are at the
    // others.
    // The window is not on a display yet: the main display stands for it (if that guessed too
    // small, the first paint decodes the larger picture itself).
    double scale = 1.0;
    auto& desktop = juce::Desktop::getInstance();
    if (const auto* display = desktop.getDisplays().getPrimaryDisplay())
        scale = display->scale * double (desktop.getGlobalScaleFactor());
    const auto& refs = processor.parameterRefs;
    const auto band = size_t (std::max (0.0f, refs.na.selectedBandIdx.get()));
    preload->add (qvpanel::backgroundFileName (
        qvpanel::isBandWithoutDynamics (band),
        qvpanel::needsLargeBackground (juce::roundToInt (refs.state.windowW.get() * scale),
                                       juce::roundToInt (refs.state.windowH.get() * scale))));
    return preload;
}
} // namespace

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

PluginEditor::PluginEditor (PluginProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , processorRef (processorToEdit)
    , imagePreload (preloadFirstOpenPictures (processorToEdit))
    , uiBase (processorToEdit.state)
    , mainPanel (processorToEdit, uiBase)
    , pacing (
          mainPanel, [this] (double t) { frame (t); },
          [this] { return refreshTimerIntervalMs (uiBase.getRefreshRateIdx()); })
{
    qvpanel::guardFrameworkDisplayErrors();
    const auto& stateRefs = processorRef.parameterRefs.state;
    for (const auto* ref : qvpanel::editorListenedRefs (stateRefs))
        uiListeners.push_back (std::make_unique<qvp::ScopedParameterListener> (
            *ref,
            [this, isSize = qvpanel::isWindowSize (stateRefs, *ref)] (float)
            {
                changeFlags.note (isSize);
                triggerAsyncUpdate();
            }));

    qvpanel::installDefaultTypeface();

    setResizable (true, processorRef.wrapperType != juce::AudioProcessor::wrapperType_AudioUnitv3);
    windowW.referTo (processorRef.state.getParameterAsValue (stateRefs.windowW.id));
    windowH.referTo (processorRef.state.getParameterAsValue (stateRefs.windowH.id));

    qvpanel::configureEditorConstrainer (constrainer);
    setConstrainer (&constrainer);

    // The main panel paints every pixel it covers: the window needs no clearing before each frame.
    setOpaque (true);
    const auto size =
        qvpanel::storedWindowSize (int (windowW.getValue()), int (windowH.getValue()));
    setSize (size.x, size.y);
    addAndMakeVisible (mainPanel);
    startTimer (qvpanel::kShowingRecheckMs);
    updateIsShowing();

    // The typed values (frequencies, note names, gains): the editor takes the keyboard while one
    // of its text boxes is open, and only then.
    addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

PluginEditor::~PluginEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    removeMouseListener (this);
    bool showing = uiBase.getIsEditorShowing();
    pacing.update (showing, false);
    uiListeners.clear();
    stopTimer();
    cancelPendingUpdate();
    setConstrainer (nullptr);
}

void PluginEditor::updateIsShowing()
{
    // Showing to the framework is not enough: a host may hide its own window around the
    // plug-in's (and keep the editor for the next time), which tells the framework nothing.
    auto* peer = getPeer();
    const bool onScreen = isShowing() && peer != nullptr && qvpanel::isPeerOnScreen (*peer);
    bool last = uiBase.getIsEditorShowing();
    if (pacing.update (last, onScreen))
    {
        uiBase.setIsEditorShowing (last);
        // The analyzers are fed only for an editor that can be seen.
        processorRef.controller.setEditorShown (last);
    }
}

void PluginEditor::visibilityChanged()
{
    updateIsShowing();
}

void PluginEditor::minimisationStateChanged (bool)
{
    updateIsShowing();
}

void PluginEditor::parentHierarchyChanged()
{
    updateIsShowing();
}

void PluginEditor::timerCallback()
{
    updateIsShowing();
    updateKeyboardFocus();
}

juce::TextEditor* PluginEditor::getOpenTextBox() const
{
    // A label's box is the focused component, or the label is modal while its box is open.
    if (auto* box = dynamic_cast<juce::TextEditor*> (getCurrentlyFocusedComponent()))
        if (isParentOf (box))
            return box;
    if (auto* label = dynamic_cast<juce::Label*> (getCurrentlyModalComponent()))
        if (isParentOf (label))
            return label->getCurrentTextEditor();
    return nullptr;
}

bool PluginEditor::keyPressed (const juce::KeyPress& key)
{
    const juce::Component::SafePointer<juce::TextEditor> box (getOpenTextBox());
    if (box == nullptr || box->hasKeyboardFocus (false))
        return false;
    // The box takes the focus first (where the window has the keyboard), so that it keeps the
    // key and the ones after it.
    updateKeyboardFocus();
    if (box == nullptr)
        return false;
    const juce::Component::SafePointer<PluginEditor> self (this);
    const bool used = box->keyPressed (key);
    if (self != nullptr)
        updateKeyboardFocus();
    return used;
}

void PluginEditor::mouseUp (const juce::MouseEvent&)
{
    updateKeyboardFocus();
}

void PluginEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    updateKeyboardFocus();
}

void PluginEditor::globalFocusChanged (juce::Component*)
{
    updateKeyboardFocus();
}

void PluginEditor::updateKeyboardFocus()
{
    auto* box = getOpenTextBox();
    // An open box holds the framework's focus. A window manager or host that focuses its own
    // window on each click makes the framework, once the keyboard is back, hand the focus to the
    // component that had it before that click, without telling the box.
    if (box != nullptr && !box->hasKeyboardFocus (false))
        box->grabKeyboardFocus();
    const bool open = box != nullptr;
    if (open == holdsKeyboard)
        return;
    holdsKeyboard = open;
    if (auto* peer = getPeer())
    {
        if (open)
            qvpanel::takeKeyboardFocusFromHost (*peer);
        else
            qvpanel::giveKeyboardFocusToHost (*peer);
    }
}

void PluginEditor::resized()
{
    // Only a size the user sees is kept for the next editor: a host that hides the window or
    // takes it off the desktop may squeeze it to its minimum on the way out.
    // A host that sizes the window without asking the constrainer may give it any shape; what is
    // kept is the 10:7 size the design fills in it.
    if (isShowing())
    {
        const auto stored = qvpanel::storedWindowSize (getWidth(), getHeight());
        windowW = stored.x;
        windowH = stored.y;
    }
    mainPanel.setBounds (0, 0, qvpanel::kDesignWidth, qvpanel::kDesignHeight);
    mainPanel.setTransform (qvpanel::editorTransform (getWidth(), getHeight()));
}

void PluginEditor::paint (juce::Graphics& g)
{
    // Only the margin around the scaled main panel: the rounding strip of a 10:7 window, or the
    // bands either side of the design in a window of another shape.
    g.excludeClipRegion (mainPanel.getBoundsInParent());
    g.fillAll (uiBase.getColourByIdx (qvgui::backgroundColour).withAlpha (1.0f));

    // A paint while paused: the window may have come back on screen (the display exposes a
    // window that is mapped again), so the animation resumes at once rather than at the recheck.
    if (!uiBase.getIsEditorShowing())
        triggerAsyncUpdate();
}

void PluginEditor::handleAsyncUpdate()
{
    updateIsShowing();
    // Every change of a setting goes this one way, whoever wrote it (a settings page, an import,
    // the renderer's correction): the model takes the tree's values, then every view takes the
    // model's.
    if (changeFlags.takeLookRefresh())
    {
        ++lookRefreshes;
        uiBase.load();
        sendLookAndFeelChange();
    }
}

void PluginEditor::frame (double timestampSeconds)
{
    mainPanel.getCurvePanel().repaintCallBack (timestampSeconds);

    // Once per completed preset load; the views that re-attach after a load hook in here.
    bool expected = true;
    if (mainPanel.getPresetLoadedFlag().compare_exchange_strong (expected, false))
        mainPanel.presetLoaded();
}
