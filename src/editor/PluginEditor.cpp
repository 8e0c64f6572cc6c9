#include "editor/PluginEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorTypeface.h"
#include "processor/PluginProcessor.h"

PluginEditor::PluginEditor (PluginProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , processorRef (processorToEdit)
    , uiBase (processorToEdit.state)
    , mainPanel (processorToEdit, uiBase)
    , pacing (mainPanel, [this] (double t) { frame (t); })
{
    for (auto* id : qvpanel::kEditorListenedIDs)
        processorRef.state.addParameterListener (id, this);

    qvpanel::installDefaultTypeface();

    setResizable (true, processorRef.wrapperType != juce::AudioProcessor::wrapperType_AudioUnitv3);
    windowW.referTo (processorRef.state.getParameterAsValue ("window_w"));
    windowH.referTo (processorRef.state.getParameterAsValue ("window_h"));

    qvpanel::configureEditorConstrainer (constrainer);
    setConstrainer (&constrainer);

    setSize (int (windowW.getValue()), int (windowH.getValue()));
    addAndMakeVisible (mainPanel);
    startTimer (qvpanel::kShowingRecheckMs);
    updateIsShowing();
}

PluginEditor::~PluginEditor()
{
    bool showing = uiBase.getIsEditorShowing();
    pacing.update (showing, false);
    for (auto* id : qvpanel::kEditorListenedIDs)
        processorRef.state.removeParameterListener (id, this);
    stopTimer();
    cancelPendingUpdate();
    setConstrainer (nullptr);
}

void PluginEditor::updateIsShowing()
{
    bool last = uiBase.getIsEditorShowing();
    if (pacing.update (last, isShowing()))
        uiBase.setIsEditorShowing (last);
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
}

void PluginEditor::resized()
{
    windowW = getWidth();
    windowH = getHeight();
    mainPanel.setBounds (0, 0, qvpanel::kDesignWidth, qvpanel::kDesignHeight);
    mainPanel.setTransform (qvpanel::editorTransform (getWidth()));
}

void PluginEditor::parameterChanged (const juce::String& parameterID, float)
{
    changeFlags.note (parameterID);
    triggerAsyncUpdate();
}

void PluginEditor::handleAsyncUpdate()
{
    if (changeFlags.takeLookRefresh())
    {
        ++lookRefreshes;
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
