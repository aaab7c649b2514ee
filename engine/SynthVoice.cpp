// The live synth voice. Types 0 to 6 are sustained oscillators that the layer's envelope shapes,
// type 7 a plucked string that decays by itself, and 8 to 31 plucked or struck tones with a
// built-in decay; any other type plays as the nearest of those.
#include "SoundEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

void advance (double& phase, double step) noexcept
{
    phase += step;
    phase -= std::floor (phase);
}

/** The polynomial residual that turns the jump of a phase wrap into a band-limited step. */
double polyBlep (double t, double inc) noexcept
{
    if (t < inc)
    {
        const auto u = t / inc;
        return 2.0 * u - u * u - 1.0;
    }

    if (t > 1.0 - inc)
    {
        const auto u = (t - 1.0) / inc;
        return u * u + 2.0 * u + 1.0;
    }

    return 0.0;
}

double saw (double t, double inc) noexcept
{
    return (2.0 * t - 1.0) - polyBlep (t, inc);
}

float renderFm (EngineVoice& voice, double inc, double ratio, double index, float& right) noexcept
{
    advance (voice.phaseA, inc);
    advance (voice.modPhase, inc * ratio);
    const auto carrier = twoPi * voice.phaseA;
    const auto modulator = twoPi * voice.modPhase;
    right = (float) (std::sin (index * std::sin (modulator + 0.3) + carrier) * 0.3);
    return (float) (std::sin (index * std::sin (modulator) + carrier) * 0.3);
}

/** Karplus-Strong: a noise burst in a delay line one period long, averaged on every pass. */
float renderString (EngineVoice& voice, juce::Random& random, double sampleRate, bool retrigger, float& right) noexcept
{
    auto& ring = voice.stringRing;
    jassert (ring.size() > 8);   // sized by prepare

    if (retrigger)
    {
        const auto length = (int) std::lround (sampleRate / std::max (voice.synthHz, 30.0f));
        voice.stringLength = length < 8 ? 8 : std::min (length, (int) ring.size() - 1);

        for (int k = 0; k < voice.stringLength; ++k)
            ring[(size_t) k] = 2.0f * random.nextFloat() - 1.0f;

        voice.stringPos = 0;
        voice.stringPrevious = 0.0f;
    }

    const auto i = voice.stringPos;
    const auto value = (ring[(size_t) i] + ring[(size_t) ((i + 1) % voice.stringLength)]) * 0.4985f;
    ring[(size_t) i] = value;
    voice.stringPos = (i + 1) % voice.stringLength;

    right = value * 0.6f;
    return value * 0.6f;
}

/** sin(n t) for n = 1, 2, 3 ... in turn, from one sine and one cosine: the Chebyshev recurrence
    sin((n + 1) t) = 2 cos t sin(n t) - sin((n - 1) t) replaces a sine per overtone. */
class Overtones
{
public:
    explicit Overtones (double t) noexcept
        : twiceCosine (2.0 * std::cos (t)), current (std::sin (t))
    {
    }

    /** sin(n t) for the current n. */
    double sine() const noexcept   { return current; }

    /** Moves on to n + 1. */
    void next() noexcept
    {
        const auto following = twiceCosine * current - previous;
        previous = current;
        current = following;
    }

    /** Moves on to n + count. */
    void skip (int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            next();
    }

private:
    double twiceCosine, previous = 0.0, current;
};

/** One channel of a parametric tone before its decay: a sine with overtones by shape.
    `modulation` is sin(2 pi modPhase), used by shape 4 only. */
double parametricWave (double t, int f, double decay, double modulation, double hz, double sampleRate) noexcept
{
    const auto shape = f % 6;

    if (shape == 4)
        return std::sin (t + (0.5 + 0.2 * (f % 5)) * decay * modulation);

    Overtones overtones (t);
    auto sum = overtones.sine();

    switch (shape)
    {
        case 0:
            overtones.next();
            return sum + 0.22 * decay * overtones.sine();
        case 1:
            overtones.skip (2);
            return sum - 0.11 * overtones.sine();
        case 2:
            for (int n = 2; n <= 9 && hz * n < 0.42 * sampleRate; ++n)
            {
                overtones.next();
                sum += decay * overtones.sine() / (1.8 * n);
            }

            return sum;
        case 3:
            overtones.skip (2);
            sum += 0.3 * decay * overtones.sine();
            overtones.skip (2);
            return sum + 0.12 * decay * overtones.sine();
        default:
            overtones.next();
            sum += 0.4 * decay * overtones.sine();
            overtones.skip (2);
            return sum + 0.2 * decay * overtones.sine();
    }
}

float renderParametric (EngineVoice& voice, int type, double inc, double sampleRate, float& right) noexcept
{
    const auto f = type <= 8 ? 0 : std::min (type - 8, 23);   // no overflow for extreme types

    advance (voice.phaseA, inc);
    advance (voice.phaseB, inc * (1.0 + 0.0009 * (f % 4)));
    advance (voice.modPhase, inc * (f % 5 + 1));

    const auto decay = std::exp (-((float) voice.ageSamples / (float) sampleRate) / (0.045f + 0.018f * (float) (f % 7)));
    const auto gain = 0.24 * decay;
    const auto modulation = f % 6 == 4 ? std::sin (twoPi * voice.modPhase) : 0.0;

    right = (float) (parametricWave (twoPi * voice.phaseB, f, decay, modulation, voice.synthHz, sampleRate) * gain);
    return (float) (parametricWave (twoPi * voice.phaseA, f, decay, modulation, voice.synthHz, sampleRate) * gain);
}
} // namespace

/** Returns the left sample of synth type `type` at hz and writes the right one; keeps its
    oscillator state in voice. retrigger re-excites the string and is ignored by the other types.
*/
float SoundEngine::renderSynthSample (EngineVoice& voice, int type, float hz, float& right, bool retrigger) noexcept
{
    right = 0.0f;

    // A 6 ms glide, so pitch changes slur instead of clicking.
    if (! (synthGlideRate == sampleRate))
    {
        synthGlideRate = sampleRate;
        synthGlide = (float) (1.0 - std::exp (-1.0 / (sampleRate * 0.006)));
    }

    voice.synthHz += synthGlide * (hz - voice.synthHz);
    const double inc = voice.synthHz / sampleRate;

    switch (type)
    {
        case 0:
        {
            advance (voice.phaseA, inc * 0.5);
            right = (float) (std::sin (twoPi * voice.phaseA) * 0.28);
            return right;
        }
        case 1:
        {
            advance (voice.phaseA, inc * 0.9977);
            advance (voice.phaseB, inc * 1.0023);
            right = (float) (saw (voice.phaseB, inc) * 0.33);
            return (float) (saw (voice.phaseA, inc) * 0.33);
        }
        case 2:
        {
            advance (voice.phaseA, inc);
            auto halfTurn = voice.phaseA + 0.5;

            if (halfTurn >= 1.0)
                halfTurn -= 1.0;

            const auto level = voice.phaseA < 0.5 ? 1.0 : -1.0;
            right = (float) ((level + polyBlep (voice.phaseA, inc) - polyBlep (halfTurn, inc)) * 0.2);
            return right;
        }
        case 3:  return renderFm (voice, inc, 3.5, 1.3, right);
        case 4:  return renderFm (voice, inc, 1.41, 2.2, right);
        case 5:
        {
            advance (voice.phaseA, inc);
            Overtones drawbars (twoPi * voice.phaseA);
            auto sum = drawbars.sine();
            drawbars.next();
            sum += 0.6 * drawbars.sine();
            drawbars.next();
            sum += 0.4 * drawbars.sine();
            drawbars.next();
            sum += 0.25 * drawbars.sine();
            drawbars.skip (2);
            sum += 0.15 * drawbars.sine();
            right = (float) (sum * 0.2);
            return right;
        }
        case 6:
        {
            advance (voice.phaseA, inc * 0.9942);
            advance (voice.phaseB, inc);
            advance (voice.phaseC, inc * 1.0058);
            const auto s1 = saw (voice.phaseA, inc);
            const auto s2 = saw (voice.phaseB, inc);
            const auto s3 = saw (voice.phaseC, inc);
            right = (float) ((0.5 * s1 + 0.8 * s2 + s3) * 0.17);
            return (float) ((s1 + 0.8 * s2 + 0.5 * s3) * 0.17);
        }
        case 7:  return renderString (voice, random, sampleRate, retrigger, right);
        default: return renderParametric (voice, type, inc, sampleRate, right);
    }
}
