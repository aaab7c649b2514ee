#include "Readouts.h"
#include "DecimalText.h"
#include "FiniteValues.h"
#include "NoteNames.h"
#include "SoundTable.h"

#include <cmath>

namespace
{
constexpr int subSineSound = 24;
}

// A non-finite pitch is shown as 0 Hz, and the same value feeds both the note name and the
// frequency.
juce::String pitchReadoutText (float pitchHz, bool midiNoteHeld)
{
    const auto hz = finiteOrZero (pitchHz);
    return noteNameFromHz (hz) + "   " + decimalText (hz, 1) + " Hz" + (midiNoteHeld ? "   MIDI" : "");
}

TuningReadout tuningReadout (int layer, const LayerTuning& tuning, float pitchHz)
{
    // A user root applies only to one-shots. A synth sound roots at note 60, and any other sound
    // uses its table root, which may be negative to mean unpitched.
    const int sound = clampSoundIndex ((int) tuning.tex);
    const auto& info = soundTable[(size_t) sound];
    const bool user = tuning.user > 0.5f;
    const bool track = tuning.track > 0.5f;

    const int root = user ? (int) tuning.root : (info.synth ? 60 : info.rootNote);

    float base = 0.0f;

    // When tracking, the input pitch is used unless the sound is unpitched. Without tracking, the
    // root is turned into Hz, for example note 69 into 440 Hz and note 57 into 220 Hz.
    if (track)
        base = info.synth || root >= 0 ? pitchHz : 0.0f;
    else if (root >= 0)
        base = 440.0f * std::pow (2.0f, (float) (root - 69) / 12.0f);

    // The subSineSound entry plays an octave lower unless it has a user root.
    const float octaveFactor = sound == subSineSound && ! user ? 0.5f : 1.0f;
    // `fine` is in cents, so the shift in semitones is fine/100 + transpose + 12·oct. For example,
    // root 69 with oct 1 gives 2 × 440 = 880 Hz.
    const float hz = std::pow (2.0f, (tuning.fine * 0.01f + tuning.transpose + tuning.oct * 12.0f) / 12.0f) * base * octaveFactor;

    const auto prefix = "LAYER " + juce::String (layer + 1);
    // A base of 0, or a result that is not finite, reads as "UNPITCHED".
    return { std::isfinite (hz) && hz > 0.0f ? noteNameFromHz (hz) + "   " + decimalText (hz, 1) + " Hz" : juce::String ("UNPITCHED"),
             prefix + (track ? " / INPUT PITCH" : " / ORIGINAL ROOT") };
}
