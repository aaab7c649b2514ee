#pragma once

#include "TemporaryUserHome.h"

#include <EditorContext.h>
#include <EditorHistories.h>
#include <VelunderProcessor.h>
#include <VlLook.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <type_traits>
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

    The page gets the window's context and histories; tooltip switches and revealed folders are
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
            page = makePage();
            page->setLookAndFeel (&look);
            page->setBounds (0, 0, 1120, 800);
        }

        return *page;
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

    /** Whether `action` opens an undo step of its own: a change of "output" made before it and one
        made after it are then undone separately.
    */
    bool opensUndoStep (const std::function<void()>& action)
    {
        startCleanHistory();
        setPlain ("output", -3.0f);
        flushToUndoHistory();
        action();
        setPlain ("output", -9.0f);
        flushToUndoHistory();
        processor.undoManager.undo();
        return std::abs (plain ("output") + 3.0f) < 0.01f;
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
    EditorContext context { processor, look };
    EditorHistories histories;

    std::vector<bool> tooltipSwitches;
    std::vector<juce::File> revealedFolders;

private:
    std::unique_ptr<Page> makePage()
    {
        if constexpr (std::is_constructible_v<Page, EditorContext&, const EditorHistories&>)
        {
            return std::make_unique<Page> (context, histories);
        }
        else
        {
            auto made = std::make_unique<Page> (context, histories, [this] (bool on) { tooltipSwitches.push_back (on); });
            made->revealFolder = [this] (const juce::File& folder) { revealedFolders.push_back (folder); };
            return made;
        }
    }

    std::unique_ptr<Page> page;
};
