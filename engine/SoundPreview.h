#pragma once

#include <vector>

/** Fills out with count points that outline a built-in sound, for drawing its waveform.

    A stored sound is picked sample by sample from the start of the shared bank's material (half a
    second of a one-shot's first variation, one second of a loop's first channel) and scaled to a
    peak of 1. A synth sound is played for count samples at 110 Hz through an engine of its own,
    under a fading envelope, and left unscaled. The sound index is clamped to the table; a count
    of 0 or less gives an empty result. Allocates: message thread only.
*/
void renderSoundPreview (int sound, std::vector<float>& out, int count);
