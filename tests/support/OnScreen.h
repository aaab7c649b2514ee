#pragma once

#include "JuceWindowAtoms.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>
#include <functional>

/** Makes a display without a window manager (a bare Xvfb) fit for windows on the desktop, by
    creating the atoms JUCE only looks up on a connection of the test's own, open for the life of
    the process. Construct it before the framework connects, that is before
    `juce::ScopedJuceInitialiser_GUI`.
*/
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        static void* const display = []() -> void*
        {
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);

            if (x11 == nullptr)
                return nullptr;

            using OpenDisplay = void* (*) (const char*);
            using InternAtom = unsigned long (*) (void*, const char*, int);
            const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
            const auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
            auto* connection = openDisplay != nullptr && internAtom != nullptr ? openDisplay (nullptr) : nullptr;

            if (connection != nullptr)
                for (const auto* name : atomsJuceOnlyLooksUp)
                    internAtom (connection, name, 0);

            return connection;
        }();

        EXPECT_NE (display, nullptr) << "no X display";
    }
};

/** Runs the message loop until `done` holds, for at most about 10 s; true when it holds. */
inline bool runMessagesUntil (const std::function<bool()>& done)
{
    for (int i = 0; i < 1000 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return done();
}

/** True once no window is left on the desktop but `remaining` of the test's own. Menus and
    alert boxes leave it only after their results were delivered.
*/
inline bool desktopLeftWith (int remaining)
{
    return juce::Desktop::getInstance().getNumComponents() == remaining;
}

/** Chooses an item of an open menu the way a screen reader does. */
inline bool pressMenuItem (const juce::String& text)
{
    std::function<juce::Component* (juce::Component&)> find = [&] (juce::Component& c) -> juce::Component*
    {
        if (auto* handler = c.getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return &c;

        for (auto* child : c.getChildren())
            if (auto* found = find (*child))
                return found;

        return nullptr;
    };

    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* item = find (*juce::Desktop::getInstance().getComponent (i)))
            return item->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);

    return false;
}
