#pragma once

#include "ProcessorFixture.h"
#include "SoundTable.h"
#include "VelunderEditor.h"

#include <memory>
#include <stdexcept>

/** A processor in a private user home and, once opened, its window. Controls are found by
    component id; clicks go through the button's own click message.
*/
class EditorFixture : public ProcessorFixture
{
protected:
    VelunderEditor& openEditor()
    {
        editor = std::make_unique<VelunderEditor> (processor);
        return *editor;
    }

    void closeEditor()                       { editor.reset(); }

    template <typename ComponentType = juce::Component>
    ComponentType* findControl (const juce::String& id) const
    {
        return dynamic_cast<ComponentType*> (findIn (*editor, id));
    }

    /** The control with component id `id`; the test fails when there is none of that type. */
    template <typename ComponentType = juce::Component>
    ComponentType& control (const juce::String& id) const
    {
        if (auto* found = findControl<ComponentType> (id))
            return *found;

        throw std::runtime_error ("no control " + id.toStdString());
    }

    juce::Button& button (const juce::String& id) const    { return control<juce::Button> (id); }
    juce::Slider& slider (const juce::String& id) const    { return control<juce::Slider> (id); }

    /** A user's click: the button's click message, dispatched by the message loop. */
    static void click (juce::Button& target)
    {
        ASSERT_TRUE (target.isEnabled()) << target.getComponentID();

        struct ClickWatch : juce::Button::Listener
        {
            void buttonClicked (juce::Button*) override { clicked = true; }
            bool clicked = false;
        } watch;

        target.addListener (&watch);
        target.triggerClick();

        for (int i = 0; i < 1000 && ! watch.clicked; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        target.removeListener (&watch);
        ASSERT_TRUE (watch.clicked) << target.getComponentID();
    }

    /** UNDO and REDO as the user reaches them: enabled by the refresh, then clicked. */
    void pressUndo()
    {
        editor->refresh();
        click (button ("undo"));
    }

    void pressRedo()
    {
        editor->refresh();
        click (button ("redo"));
    }

    /** A user's drag of a slider to `value`: its drag start, the value the drag produces, its end. */
    static void drag (juce::Slider& target, double value)
    {
        if (target.onDragStart)
            target.onDragStart();

        target.setValue (value, juce::sendNotificationSync);

        if (target.onDragEnd)
            target.onDragEnd();
    }

    /** Pages the sound browser to sound `sound` and clicks it, as a user would. */
    void chooseSound (int sound)
    {
        static constexpr int buttonOfCategory[] { 0, 1, 2, 3, 5, 4 };
        click (button ("category" + juce::String (buttonOfCategory[soundTable[(size_t) sound].category])));
        auto& soundButton = button ("sound" + juce::String (sound));

        while (! soundButton.isVisible() && button ("soundNext").isEnabled())
            click (button ("soundNext"));

        click (soundButton);
    }

    bool layerMode()                         { return plain ("layerMode") > 0.5f; }

    /** Gives a layer an imported one-shot, as the import would, without its parameter changes. */
    void giveOneShot (int layer)
    {
        auto sample = std::make_unique<UserSample>();
        sample->channels[0].assign (4800, 0.5f);
        sample->channels[1].assign (4800, 0.5f);
        ProcessorTestAccess::installUserSample (processor, layer, std::move (sample));
    }

    /** A state from before independent layer processing. */
    void makeOlderProject()
    {
        setPlain ("layerMode", 0.0f);
        setPlain ("gainMatch", 1.0f);
        setPlain ("l1track", 1.0f);
        setPlain ("l1oct", 1.0f);
        setPlain ("l1transpose", 3.0f);
    }

    /** Whether a control would be seen in the window: it and every parent up to the window are visible. */
    bool shown (const juce::Component& component) const
    {
        for (auto* c = &component; c != nullptr && c != editor.get(); c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        return true;
    }

    /** Window area of a control, in the window's coordinates. */
    juce::Rectangle<int> windowBoundsOf (const juce::Component& component) const
    {
        return editor->getLocalArea (&component, component.getLocalBounds());
    }

    std::unique_ptr<VelunderEditor> editor;

private:
    static juce::Component* findIn (juce::Component& parent, const juce::String& id)
    {
        for (auto* child : parent.getChildren())
        {
            if (child->getComponentID() == id)
                return child;

            if (auto* found = findIn (*child, id))
                return found;
        }

        return nullptr;
    }
};
