#pragma once

#include "TemporaryUserHome.h"

#include <EditorHistories.h>
#include <PageServices.h>
#include <VelunderProcessor.h>
#include <VlLook.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** True when every channel lies within a tolerance (rounding of blended pixels). */
inline ::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true)
                                         << " is not " << expected.toDisplayString (true);
}

/** A processor and one page of the window built on it, in a GUI session under a temporary home.

    The services do what the window does: an undo step opens a transaction, the parameter setter
    wraps the value in a change gesture; messages, tooltip switches and revealed folders are
    recorded. The page is made on first use, so a test can prepare the settings file first.
*/
template <typename Page>
class PageTest : public ::testing::Test
{
protected:
    ~PageTest() override
    {
        if (page != nullptr)
            page->setLookAndFeel (nullptr);
    }

    Page& getPage()
    {
        if (page == nullptr)
        {
            page = std::make_unique<Page> (makeServices());
            page->setLookAndFeel (&look);
            page->setBounds (0, 0, 1120, 800);
        }

        return *page;
    }

    PageServices makeServices()
    {
        return { processor, look, histories,
                 [this] { ++undoSteps; processor.undoManager.beginNewTransaction(); },
                 [this] { ++undoSteps; processor.undoManager.beginNewTransaction(); processor.convertToLayerMode(); },
                 [this] (const juce::String& id, float value) { setAsUser (id, value); },
                 [this] (const juce::String& text, int lifetime) { statusText = text; statusLifetime = lifetime; },
                 [this] (bool on) { tooltipSwitches.push_back (on); },
                 [this] (const juce::File& folder) { revealedFolders.push_back (folder); } };
    }

    juce::Component& child (const juce::String& id)
    {
        auto* found = getPage().findChildWithID (id);

        if (found == nullptr)
        {
            ADD_FAILURE() << "no control " << id;
            return getPage();
        }

        return *found;
    }

    juce::Button& button (const juce::String& id)   { return dynamic_cast<juce::Button&> (child (id)); }
    juce::Slider& slider (const juce::String& id)   { return dynamic_cast<juce::Slider&> (child (id)); }

    /** Clicks a button as the mouse does, through the message loop. */
    void click (juce::Button& target)
    {
        target.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    float plain (const juce::String& id)   { return processor.apvts.getRawParameterValue (id)->load(); }

    void setPlain (const juce::String& id, float value)
    {
        auto* param = processor.apvts.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** Writes pending parameter changes into the state tree, where the undo manager records them. */
    void flushToUndoHistory()   { processor.apvts.copyState(); }

    void startCleanHistory()
    {
        flushToUndoHistory();
        processor.undoManager.clearUndoHistory();
    }

    juce::Image snapshot (float scale = 1.0f)
    {
        return getPage().createComponentSnapshot (getPage().getLocalBounds(), true, scale);
    }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    VelunderProcessor processor;
    VlLook look;
    EditorHistories histories;

    int undoSteps = 0;
    juce::String statusText;
    int statusLifetime = 0;
    std::vector<bool> tooltipSwitches;
    std::vector<juce::File> revealedFolders;

private:
    void setAsUser (const juce::String& id, float value)
    {
        if (id.startsWithChar ('l') && id != "limitOn")
            processor.convertToLayerMode();

        if (auto* param = processor.apvts.getParameter (id))
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (value));
            param->endChangeGesture();
        }
    }

    std::unique_ptr<Page> page;
};
