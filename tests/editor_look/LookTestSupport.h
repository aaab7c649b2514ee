#pragma once

#include "ColoursMatch.h"
#include "TemporaryUserHome.h"

#include <VlLook.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

/** A GUI session of its own, under a temporary home, with a look in its default palette. */
class LookTest : public ::testing::Test
{
protected:
    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    VlLook look;
};

