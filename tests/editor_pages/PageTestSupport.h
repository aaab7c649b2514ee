#pragma once

#include "ColoursMatch.h"
#include "TemporaryUserHome.h"

#include <EditorContext.h>
#include <EditorHistories.h>
#include <Themes.h>
#include <VelunderProcessor.h>
#include <VlLook.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

/** A control of a page: its component id, its window rectangle and, for a button, its text
    (nullptr for a slider).
*/
struct ControlRow
{
    const char* id;
    juce::Rectangle<int> bounds;
    const char* text;
};

/** Collects the areas a component marks dirty, in place of the image a window would repaint. */
class DirtyAreas : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override                                { areas.add ({ 0, 0, 1120, 800 }); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override  { areas.add (area); return true; }
    void releaseResources() override {}

    juce::RectangleList<int> areas;
};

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

    float plain (const juce::String& id)   { return processor.getParameterTree().getRawParameterValue (id)->load(); }

    void setPlain (const juce::String& id, float value)
    {
        auto* param = processor.getParameterTree().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** Expects the page to hold exactly these controls, visible at their places: buttons with their
        texts, sliders horizontal with an editable 64 by 18 value box on the right showing their
        parameter's value text.
    */
    template <size_t numRows>
    void expectControls (const ControlRow (&rows)[numRows])
    {
        EXPECT_EQ (getPage().getNumChildComponents(), (int) numRows);

        for (const auto& row : rows)
        {
            auto& control = child (row.id);
            EXPECT_EQ (control.getBounds(), row.bounds) << row.id;
            EXPECT_TRUE (control.isVisible()) << row.id;

            if (row.text != nullptr)
            {
                EXPECT_EQ (button (row.id).getButtonText(), row.text) << row.id;
                continue;
            }

            auto& s = slider (row.id);
            EXPECT_EQ (s.getSliderStyle(), juce::Slider::LinearHorizontal) << row.id;
            EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::TextBoxRight) << row.id;
            EXPECT_EQ (s.getTextBoxWidth(), 64) << row.id;
            EXPECT_EQ (s.getTextBoxHeight(), 18) << row.id;
            EXPECT_TRUE (s.isTextBoxEditable()) << row.id;
            EXPECT_EQ (s.getTextFromValue (s.getValue()),
                       processor.getParameterTree().getParameter (row.id)->getCurrentValueAsText()) << row.id;
        }
    }

    /** Whether `action`, on a clean history, makes exactly one undo step. */
    bool makesOneUndoStep (const std::function<void()>& action)
    {
        startCleanHistory();
        action();
        const auto undone = processor.getEditHistory().undo();
        return undone && ! processor.getEditHistory().canUndo();
    }

    /** Changes "output" as a user command of its own. */
    void setOutputAsUserStep (float db)
    {
        processor.getEditHistory().beginCommand();
        setPlain ("output", db);
        processor.getEditHistory().endCommand();
    }

    void startCleanHistory()    { processor.getEditHistory().clear(); }

    /** The areas of the page that `action` marks for repainting. */
    juce::RectangleList<int> areasRepaintedBy (const std::function<void()>& action)
    {
        auto* dirty = new DirtyAreas();
        getPage().setVisible (true);
        getPage().setCachedComponentImage (dirty);
        dirty->areas.clear();
        action();
        auto areas = dirty->areas;
        getPage().setCachedComponentImage (nullptr);
        return areas;
    }

    /** The page as the window shows it: its unchanging parts, which the window keeps in its
        background picture, and the page with its controls over them.
    */
    juce::Image snapshot (float scale = 1.0f)
    {
        auto& shown = getPage();
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) shown.getWidth() * scale),
                           juce::roundToInt ((float) shown.getHeight() * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        shown.paintUnchangingParts (g);
        shown.paintEntireComponent (g, true);
        return image;
    }

    /** Expects every theme's panel colour at flat points of the page's panels, at pixel scales 1 and 2. */
    void expectPanelColourAt (std::initializer_list<juce::Point<int>> flatPanelPoints)
    {
        for (const auto& theme : themeTable)
        {
            look.applyPalette (theme);
            const juce::Colour panel (theme.colours[4]);

            for (const auto scale : { 1.0f, 2.0f })
            {
                const auto image = snapshot (scale);

                for (const auto& point : flatPanelPoints)
                    EXPECT_TRUE (coloursMatch (image.getPixelAt ((int) ((float) point.x * scale), (int) ((float) point.y * scale)), panel, 1))
                        << theme.name << " at " << point.toString() << ", scale " << scale;
            }
        }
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
