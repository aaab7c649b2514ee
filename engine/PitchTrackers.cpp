#include "PitchTrackerMath.h"
#include "SoundEngine.h"

using namespace PitchTrackerMath;

namespace
{
constexpr int classicRingSize = SoundEngine::classicRingLength;
constexpr int classicLagLimit = 256;
constexpr int yinRingSize = SoundEngine::yinRingLength;
constexpr int yinLagLimit = 512;
constexpr int yinHop = 64;

/** Jumps smaller than this (in semitones) count as drift or vibrato, not as a new pitch. */
constexpr float driftLimit = 0.35f;
constexpr float jumpDistance = 0.7f;

double analysedRate (const SoundEngine& engine) noexcept
{
    return engine.sampleRate / engine.pitchDecimation;
}

/** Samples after a trigger during which a new pitch is taken without hysteresis. */
bool withinHold (const SoundEngine& engine) noexcept
{
    return engine.samplesSinceTrigger < (int32_t) (engine.sampleRate * 0.1);
}

/** Seconds between two analyses of the YIN tracker. */
float yinHopSeconds (const SoundEngine& engine) noexcept
{
    return (float) (engine.pitchDecimation * yinHop / engine.sampleRate);
}

//==============================================================================
/** Lags whose sums are gathered side by side: each keeps its own sums in sample order, so
        the result is the same as one lag at a time, but the sums no longer wait for each other.
    */
constexpr int lagBlock = 4;

/** The classic ring, oldest sample first, and the squares of its samples. */
struct CorrelationInput
{
    std::array<double, classicRingSize> x, squares;
};

/** Adds to cross[k] and power[k] the terms of lag first + k for the samples from..to - 1. */
template <size_t count>
void addCorrelationTerms (const CorrelationInput& in, int from, int to, int first, double* cross, double* power) noexcept
{
    std::array<double, count> crossBlock, powerBlock;
    std::copy (cross, cross + count, crossBlock.begin());
    std::copy (power, power + count, powerBlock.begin());

    for (int i = from; i < to; ++i)
    {
        const auto a = in.x[(size_t) i];
        const auto aa = in.squares[(size_t) i];
        const auto* shifted = in.x.data() + i + first;
        const auto* shiftedSquares = in.squares.data() + i + first;

        for (size_t k = 0; k < count; ++k)
        {
            crossBlock[k] += a * shifted[k];
            powerBlock[k] += aa + shiftedSquares[k];
        }
    }

    std::copy (crossBlock.begin(), crossBlock.end(), cross);
    std::copy (powerBlock.begin(), powerBlock.end(), power);
}

/** The normalised autocorrelation r(k) for the lags first..first + count - 1. */
void correlateLags (const CorrelationInput& in, int first, int count, double* r) noexcept
{
    std::array<double, lagBlock> cross {}, power {};
    const auto shared = classicRingSize - (first + count - 1);

    if (count == lagBlock)
        addCorrelationTerms<lagBlock> (in, 0, shared, first, cross.data(), power.data());
    else
        for (int k = 0; k < count; ++k)
            addCorrelationTerms<1> (in, 0, shared, first + k, cross.data() + k, power.data() + k);

    // The shorter lags run on past the longest one's last sample.
    for (int k = 0; k < count; ++k)
    {
        addCorrelationTerms<1> (in, shared, classicRingSize - (first + k), first + k,
                                cross.data() + k, power.data() + k);
        r[k] = power[(size_t) k] > 0.0 ? 2.0 * cross[(size_t) k] / power[(size_t) k] : 0.0;
    }
}

/** Normalised autocorrelation estimate of the classic ring's pitch; 0 when none is found. */
float estimateClassicHz (const std::vector<float>& ring, int32_t write, double fsD) noexcept
{
    CorrelationInput in;

    for (size_t i = 0; i < (size_t) classicRingSize; ++i)
    {
        in.x[i] = ring[(size_t) ((write + (int32_t) i) % classicRingSize)];
        in.squares[i] = in.x[i] * in.x[i];
    }

    double energy = 0.0;

    for (auto square : in.squares)
        energy += square;

    if (energy / classicRingSize < 1.0e-6)
        return 0.0f;

    const int lagMin = std::max (2, (int) (fsD / 1000.0));
    const int lagMax = std::min ((int) (fsD / 50.0), classicLagLimit);

    if (lagMin > lagMax)
        return 0.0f;

    std::array<double, classicLagLimit + 1> r {};
    double rMax = -1.0;

    for (int first = lagMin; first <= lagMax; first += lagBlock)
        correlateLags (in, first, std::min (lagBlock, lagMax + 1 - first), r.data() + first);

    for (int k = lagMin; k <= lagMax; ++k)
        rMax = std::max (rMax, r[(size_t) k]);

    if (rMax < 0.6)
        return 0.0f;

    for (int k = lagMin + 1; k < lagMax; ++k)
    {
        const auto before = r[(size_t) k - 1], at = r[(size_t) k], after = r[(size_t) k + 1];

        if (at >= 0.85 * rMax && at >= before && at >= after)
            return (float) (fsD / (k + parabolicOffset (before, at, after)));
    }

    return 0.0f;
}

void applyClassicEstimate (SoundEngine& e, float f, bool fast) noexcept
{
    if (! (f > 45.0f && f < 1100.0f))
        return;

    const float step = 12.0f * std::log2 (f / e.classicLastRawHz);
    e.classicLastRawHz = f;
    e.classicDrift = std::abs (step) < driftLimit ? 0.5f * e.classicDrift + 0.5f * step : 0.0f;

    // With the fast flag the estimate is pushed ahead along a steady drift, making up for the
    // analysis window's delay.
    const float lead = fast ? f * std::pow (2.0f, std::clamp (e.classicDrift, -driftLimit, driftLimit) * 4.0f / 12.0f)
                            : f;
    const bool justTriggered = withinHold (e);

    if (justTriggered)
    {
        e.classicCandidateHz = f;
    }
    else if (fast && std::abs (step) < driftLimit
             && semitonesApart (e.classicPendingHz, e.classicCandidateHz) < jumpDistance)
    {
        e.classicPendingHz = e.classicCandidateHz = f;
    }
    else if (semitonesApart (f, e.classicCandidateHz) > jumpDistance)
    {
        // A jump counts once a second estimate in a row confirms it.
        if (semitonesApart (f, e.classicPendingHz) <= 0.3f)
        {
            e.trackedHz = f;
            e.pitchJumped = true;
            e.classicCandidateHz = f;
        }

        e.classicPendingHz = f;
    }

    const float previous = e.trackedHz;
    const float distance = semitonesApart (f, previous);

    if (distance > jumpDistance && justTriggered)
        e.trackedHz = f;
    else if (fast && distance < 3.0f)
        e.trackedHz = 0.15f * previous + 0.85f * lead;
    else
        e.trackedHz = 0.4f * previous + 0.6f * f;
}

//==============================================================================
/** The lag range and window of one YIN analysis, from the tracker's frequency limits. */
struct YinRange
{
    float low, high;
    int lagMin, lagMax, window;
};

YinRange yinRangeFor (const EngineParams& params, double fsD) noexcept
{
    YinRange range;
    range.low = std::clamp (params.pitchLow, 30.0f, 800.0f);
    range.high = std::max (std::min (params.pitchHigh, 2000.0f), 2.0f * range.low);
    range.lagMax = std::min (yinLagLimit, (int) (fsD / range.low) + 2);
    range.lagMin = std::max (2, (int) (fsD / range.high));
    range.window = std::min (std::max (128, (int) (1.1 * fsD / range.low)), yinRingSize - range.lagMax);
    return range;
}

/** Partial sums of the cross products, each over every lanes-th term, so that the
        additions do not wait for each other and can run side by side.
    */
constexpr int crossLanes = 8;

/** The sum over the window of x[j] x[j + tau]. */
double sumCrossProducts (const double* x, int window, int tau) noexcept
{
    std::array<double, crossLanes> partial {};
    const auto* shifted = x + tau;
    int j = 0;

    for (; j + crossLanes <= window; j += crossLanes)
        for (int m = 0; m < crossLanes; ++m)
            partial[(size_t) m] += x[j + m] * shifted[j + m];

    for (; j < window; ++j)
        partial[0] += x[j] * shifted[j];

    double sum = 0.0;

    for (auto p : partial)
        sum += p;

    return sum;
}

/** The change of the sum of x[j] x[j + tau] when the window [hop, hop + window) takes the
        place of [0, window): the products of the newest hop samples less those of the oldest.
    */
double crossProductsChange (const double* x, int window, int tau) noexcept
{
    static_assert (yinHop % crossLanes == 0, "the hop must split evenly into lanes");
    std::array<double, crossLanes> partial {};
    const auto* dropped = x;
    const auto* added = x + window;

    for (int j = 0; j < yinHop; j += crossLanes)
        for (int m = 0; m < crossLanes; ++m)
            partial[(size_t) m] += added[j + m] * added[j + m + tau] - dropped[j + m] * dropped[j + m + tau];

    double sum = 0.0;

    for (auto p : partial)
        sum += p;

    return sum;
}

/** Analyses after which the carried cross products are summed afresh, bounding their rounding drift. */
constexpr int crossRefreshInterval = 16;

/** Fills the engine's d'(tau) for tau 0..lagMax from the newest samples of the YIN ring.
        Returns false when those samples are silent.

        The squared difference of the window with its shifted copy is expanded into the two
        windows' energies, read from running sums of squares, less twice their cross product.
        The cross products of the previous analysis, one hop ago over the same range, are carried
        forward by the hop's newest products less its oldest; otherwise they are summed afresh.
    */
bool computeYinDifference (SoundEngine& e, const YinRange& range) noexcept
{
    std::array<double, yinRingSize> ring;
    std::array<double, yinRingSize + 1> squaresBefore;
    const int span = range.window + range.lagMax;
    const bool carry = e.yinCrossHops == 1 && e.yinCrossWindow == range.window
                       && e.yinCrossLagMax == range.lagMax && e.yinCrossCarried < crossRefreshInterval
                       && span + yinHop <= yinRingSize;
    const int history = carry ? yinHop : 0;
    const int start = (2 * yinRingSize + e.yinWrite - span - history) % yinRingSize;

    for (int j = 0; j < span + history; ++j)
        ring[(size_t) j] = e.yinRing[(size_t) ((start + j) % yinRingSize)];

    const double* x = ring.data() + history;
    squaresBefore[0] = 0.0;

    for (int j = 0; j < span; ++j)
        squaresBefore[(size_t) j + 1] = squaresBefore[(size_t) j] + x[j] * x[j];

    const double energy = squaresBefore[(size_t) range.window];

    if (energy / range.window < 1.0e-7)
        return false;

    auto& cross = e.yinCross;

    if (carry)
    {
        for (int tau = 1; tau <= range.lagMax; ++tau)
            cross[(size_t) tau] += crossProductsChange (ring.data(), range.window, tau);

        ++e.yinCrossCarried;
    }
    else
    {
        for (int tau = 1; tau <= range.lagMax; ++tau)
            cross[(size_t) tau] = sumCrossProducts (x, range.window, tau);

        e.yinCrossWindow = range.window;
        e.yinCrossLagMax = range.lagMax;
        e.yinCrossCarried = 0;
    }

    e.yinCrossHops = 0;

    auto& d = e.yinDifference;
    d[0] = 1.0f;
    double running = 0.0;

    for (int tau = 1; tau <= range.lagMax; ++tau)
    {
        const double shiftedEnergy = squaresBefore[(size_t) (tau + range.window)] - squaresBefore[(size_t) tau];
        // Rounding can leave a near-perfect repeat a hair below zero.
        const double difference = std::max (0.0, energy + shiftedEnergy - 2.0 * cross[(size_t) tau]);
        running += difference;
        d[(size_t) tau] = running > 0.0 ? (float) (tau * difference / running) : 1.0f;
    }

    return true;
}

/** The first dip of d'(tau) below the threshold, walked down to its bottom; -1 when none. */
int findYinPeriod (const std::vector<float>& d, const YinRange& range, float threshold) noexcept
{
    int tau = range.lagMin;

    while (tau < range.lagMax && ! (d[(size_t) tau] < threshold))
        ++tau;

    if (tau >= range.lagMax)
        return -1;

    while (tau + 1 < range.lagMax && d[(size_t) tau] > d[(size_t) tau + 1])
        ++tau;

    return tau;
}

void followGlide (SoundEngine& e, const EngineParams& params, const SortedHistory& sorted,
                  int window, int tau, bool justTriggered) noexcept
{
    const float slopeStep = sorted.count >= 2 ? e.noteHistory[0] - e.noteHistory[1] : 0.0f;
    e.glideSlope = std::abs (slopeStep) < driftLimit ? 0.6f * e.glideSlope + 0.4f * slopeStep : 0.0f;

    const float hop = yinHopSeconds (e);
    const float smoothing = params.pitchSmooth * 0.001f;

    // Carry the slope over the analysis delay and the smoothing time, both counted in hops.
    const float hopsBehind = (float) (window + tau) / (float) yinHop + 2.0f + smoothing / hop;
    const float target = sorted.median() + std::clamp (hopsBehind * e.glideSlope, -3.0f, 3.0f);
    const float a = params.pitchSmooth < 0.5f ? 0.0f : std::exp (-hop / smoothing);

    if ((justTriggered && sorted.count <= 2) || std::abs (target - e.smoothedNote) > 7.0f)
        e.smoothedNote = target;
    else
        e.smoothedNote = (1.0f - a) * target + a * e.smoothedNote;
}

void followNotes (SoundEngine& e, const EngineParams& params, const SortedHistory& sorted,
                  bool justTriggered) noexcept
{
    const float median = sorted.median();

    // Learn the source's tuning only from a steady note that is still sounding strongly.
    if (sorted.count == 5 && sorted.span() < 0.12f && e.fastEnvelope > 0.5f * e.peakSinceTrigger)
    {
        const float error = median - std::round (median) - e.tuningOffset;
        e.tuningOffset = std::clamp (e.tuningOffset + 0.01f * (error - std::round (error)), -0.5f, 0.5f);
    }

    const float tuned = median - e.tuningOffset;
    const auto nearest = (int32_t) std::round (tuned);

    if (e.trackerNote < 0)
        e.trackerNote = nearest;

    if (nearest == e.trackerNote)
    {
        e.pendingCount = 0;
    }
    else if (std::abs (tuned - (float) e.trackerNote) > 0.5f + std::clamp (params.pitchHold, 0.0f, 100.0f) * 0.01f)
    {
        if (nearest == e.pendingNote)
        {
            ++e.pendingCount;
        }
        else
        {
            e.pendingNote = nearest;
            e.pendingCount = 1;
        }

        if (e.pendingCount >= 2 || (justTriggered && sorted.count >= 2))
        {
            e.trackerNote = nearest;
            e.pendingCount = 0;

            if (! justTriggered)
                e.pitchJumped = true;
        }
    }
    else
    {
        e.pendingCount = 0;
    }

    const float target = (float) e.trackerNote + e.tuningOffset;
    const float a = params.pitchGlide < 0.5f ? 0.0f : std::exp (-yinHopSeconds (e) / (params.pitchGlide * 0.001f));

    if (std::abs (target - e.smoothedNote) > 24.0f)
        e.smoothedNote = target;
    else
        e.smoothedNote = (1.0f - a) * target + a * e.smoothedNote;
}

void analyseYin (SoundEngine& e, const EngineParams& params) noexcept
{
    const float gate = params.threshold > -100.0f ? 0.5f * std::pow (10.0f, params.threshold / 20.0f) : 0.0f;

    if (gate > e.fastEnvelope)
    {
        e.trackerConfidence = 0.0f;
        e.noteHistoryCount = 0;
        e.pendingCount = 0;
        return;
    }

    const double fsD = analysedRate (e);
    const auto range = yinRangeFor (params, fsD);

    if (range.window < 64 || range.lagMax <= range.lagMin + 2)
        return;

    if (! computeYinDifference (e, range))
        return;

    const auto& d = e.yinDifference;
    const float threshold = 0.08f + 0.003f * std::clamp (params.pitchSens, 0.0f, 100.0f);
    const int tau = findYinPeriod (d, range, threshold);

    if (tau < 0)
    {
        e.trackerConfidence = 0.0f;
        return;
    }

    e.trackerConfidence = 1.0f - d[(size_t) tau];
    const auto f = (float) (fsD / (tau + parabolicOffset (d[(size_t) tau - 1], d[(size_t) tau], d[(size_t) tau + 1])));

    if (f < 0.97f * range.low || f > 1.03f * range.high)
        return;

    const bool justTriggered = withinHold (e);

    // A decaying tail gives unreliable periods; keep the pitch heard at the hit.
    if (! justTriggered && 0.2f * e.peakSinceTrigger > e.fastEnvelope)
        return;

    std::copy_backward (e.noteHistory.begin(), e.noteHistory.end() - 1, e.noteHistory.end());
    e.noteHistory[0] = hzToNote (f);
    e.noteHistoryCount = std::min (e.noteHistoryCount + 1, params.pitchMode == PitchMode::glide ? 3 : 5);

    const auto sorted = sortHistory (e.noteHistory, e.noteHistoryCount);

    if (params.pitchMode == PitchMode::glide)
        followGlide (e, params, sorted, range.window, tau, justTriggered);
    else
        followNotes (e, params, sorted, justTriggered);

    e.trackedHz = noteToHz (e.smoothedNote);
    e.classicCandidateHz = e.trackedHz;
}
} // namespace

//==============================================================================
void SoundEngine::trackPitchClassic (const float* left, const float* right, int n, bool fast) noexcept
{
    jassert ((int) classicRing.size() == classicRingSize);

    const int hop = fast ? 64 : 128;
    const DecimatorState decimator { classicRing.data(), classicRingSize, classicWrite,
                                     classicDecimCount, classicHopCount, classicAccum };

    for (int i = 0; i < n; ++i)
        if (pushSample (decimator, left[i], right[i], pitchDecimation, hop))
            applyClassicEstimate (*this, estimateClassicHz (classicRing, classicWrite, analysedRate (*this)), fast);
}

void SoundEngine::trackPitchYin (const float* left, const float* right, int n, const EngineParams& params) noexcept
{
    jassert ((int) yinRing.size() == yinRingSize && (int) yinDifference.size() > yinLagLimit
             && (int) yinCross.size() > yinLagLimit);

    const DecimatorState decimator { yinRing.data(), yinRingSize, yinWrite, yinDecimCount, yinHopCount, yinAccum };

    for (int i = 0; i < n; ++i)
        if (pushSample (decimator, left[i], right[i], pitchDecimation, yinHop))
        {
            yinCrossHops = std::min (yinCrossHops + 1, 2);
            analyseYin (*this, params);
        }
}
