#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

constexpr double demoLoopSampleRate = 48000.0;

/** Two bars of drums and bass at 120 BPM (4 s, stereo, 48 kHz), the same on every run. */
juce::AudioBuffer<float> makeDemoLoop();
