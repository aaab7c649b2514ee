/*
 * Turns a built-in sound into a row of points for drawing its waveform. renderSoundPreview clamps
 * the index and checks the table flags, then hands off to one of two paths. pickStoredPoints
 * samples the shared bank at an even stride and scales it to a peak of 1. renderSynthPoints plays
 * the voice through an engine of its own.
 */
#include "SoundPreview.h"

#include "SoundEngine.h"
#include "SoundTable.h"
#include "TextureBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
void pickStoredPoints (int sound, bool oneShot, std::vector<float>& out)
{
    const auto bank = vl::getSharedTextureBank();
    const auto& source = oneShot ? bank->oneShots[(size_t) sound] : bank->loops[(size_t) sound][0];
    // Points are taken at a stride of span / count; with a loop and count 200, that is every 240th
    // sample.
    const int64_t span = oneShot ? 24000 : 48000;
    const auto count = (int64_t) out.size();
    jassert ((int64_t) source.size() >= span);

    for (int64_t i = 0; i < count; ++i)
        out[(size_t) i] = source[(size_t) (i * span / count)];

    // The floor keeps a silent source from dividing by zero.
    auto peak = 1.0e-6f;

    for (auto x : out)
        peak = std::max (peak, std::abs (x));

    // A division rather than a reciprocal product, so the peak point comes out as exactly 1.
    for (auto& x : out)
        x /= peak;
}

void renderSynthPoints (int sound, std::vector<float>& out)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);

    auto& voice = engine.voices[0];
    const auto type = synthVoiceType (sound);
    const auto count = (int64_t) out.size();

    for (int64_t i = 0; i < count; ++i)
    {
        float right = 0.0f;
        // Retriggers only on the first point, so a string voice is excited once and then rings
        // out.
        const auto left = engine.renderSynthSample (voice, type, 110.0f, right, i == 0);
        const auto fade = std::exp (-2.5 * (double) i / (double) count);
        out[(size_t) i] = (float) (left * fade * 3.0);
        ++voice.ageSamples;
    }
}
} // namespace

void renderSoundPreview (int sound, std::vector<float>& out, int count)
{
    out.assign ((size_t) std::max (0, count), 0.0f);

    if (out.empty())
        return;

    const auto index = clampSoundIndex (sound);
    const auto& info = soundTable[(size_t) index];

    if (info.synth)
        renderSynthPoints (index, out);
    else
        pickStoredPoints (index, info.oneShot, out);
}
