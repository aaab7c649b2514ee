/*
 * Checks that reset puts the engine's and each voice's running state back to the values it holds
 * after preparation, while leaving rates, ramps other than the shadow ramp, the generator, the YIN
 * history and the MIDI pitch alone. Tables of Member entries pair a field with its name and
 * expected value after reset. The fixture prepares at 96 kHz, then overwrites every listed field
 * with scribble, fills every buffer with 0.25 and moves the shadow ramp. Each test then calls
 * reset and compares field by field with expectInitial, reporting the name of any field that
 * fails. A further test shows that prepare zeroes the YIN ring but keeps its counters.
 */
#include "SoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Binds a field's printable name, a pointer to it in Owner and the value reset must leave in it.
template <typename Owner, typename T>
struct Member
{
    const char* name;
    T Owner::* member;
    T initial;
};

template <typename T> using EngineMember = Member<SoundEngine, T>;
template <typename T> using VoiceMember = Member<EngineVoice, T>;

// The Hz fields start at 220 and smoothedNote at 57, the MIDI note number of 220 Hz.
// gainMatchGain, limiterGain and saturationDrive start at 1.
const EngineMember<float> resetFloats[] {
    { "inputPower", &SoundEngine::inputPower, 0.0f },
    { "outputPower", &SoundEngine::outputPower, 0.0f },
    { "gainMatchGain", &SoundEngine::gainMatchGain, 1.0f },
    { "levelEnvelope", &SoundEngine::levelEnvelope, 0.0f },
    { "previousLevel", &SoundEngine::previousLevel, 0.0f },
    { "trackedHz", &SoundEngine::trackedHz, 220.0f },
    { "fastEnvelope", &SoundEngine::fastEnvelope, 0.0f },
    { "slowEnvelope", &SoundEngine::slowEnvelope, 0.0f },
    { "hitLevel", &SoundEngine::hitLevel, 0.0f },
    { "tailPeak", &SoundEngine::tailPeak, 0.0f },
    { "compReductionDb", &SoundEngine::compReductionDb, 0.0f },
    { "compReductionMaxDb", &SoundEngine::compReductionMaxDb, 0.0f },
    { "peakSinceTrigger", &SoundEngine::peakSinceTrigger, 0.0f },
    { "dipMinimum", &SoundEngine::dipMinimum, 0.0f },
    { "classicCandidateHz", &SoundEngine::classicCandidateHz, 220.0f },
    { "classicPendingHz", &SoundEngine::classicPendingHz, 220.0f },
    { "tuningOffset", &SoundEngine::tuningOffset, 0.0f },
    { "smoothedNote", &SoundEngine::smoothedNote, 57.0f },
    { "trackerConfidence", &SoundEngine::trackerConfidence, 0.0f },
    { "glideSlope", &SoundEngine::glideSlope, 0.0f },
    { "classicAccum", &SoundEngine::classicAccum, 0.0f },
    { "meanSquare", &SoundEngine::meanSquare, 0.0f },
    { "limiterGain", &SoundEngine::limiterGain, 1.0f },
    { "limiterReductionMaxDb", &SoundEngine::limiterReductionMaxDb, 0.0f },
    { "saturationMix", &SoundEngine::saturationMix, 0.0f },
    { "saturationDrive", &SoundEngine::saturationDrive, 1.0f },
    { "peakWindowMax", &SoundEngine::peakWindowMax, 0.0f },
    { "peakWindowHeld", &SoundEngine::peakWindowHeld, 0.0f },
    { "rmsWindowMax", &SoundEngine::rmsWindowMax, 0.0f },
    { "rmsWindowHeld", &SoundEngine::rmsWindowHeld, 0.0f },
    { "onsetEnvelope", &SoundEngine::onsetEnvelope, 0.0f },
    { "classicLastRawHz", &SoundEngine::classicLastRawHz, 220.0f },
    { "classicDrift", &SoundEngine::classicDrift, 0.0f },
    { "rearmEnvelope", &SoundEngine::rearmEnvelope, 0.0f },
    { "ghostReference", &SoundEngine::ghostReference, 0.0f },
};

// trackerNote and pendingNote are the only integers expected to start at -1.
const EngineMember<int32_t> resetInts[] {
    { "samplesSinceTrigger", &SoundEngine::samplesSinceTrigger, 1048576 },
    { "sharedCombWrite", &SoundEngine::sharedCombWrite, 0 },
    { "sharedDistanceWrite", &SoundEngine::sharedDistanceWrite, 0 },
    { "noteHistoryCount", &SoundEngine::noteHistoryCount, 0 },
    { "trackerNote", &SoundEngine::trackerNote, -1 },
    { "pendingNote", &SoundEngine::pendingNote, -1 },
    { "pendingCount", &SoundEngine::pendingCount, 0 },
    { "classicWrite", &SoundEngine::classicWrite, 0 },
    { "classicDecimCount", &SoundEngine::classicDecimCount, 0 },
    { "classicHopCount", &SoundEngine::classicHopCount, 0 },
    { "lookAheadWrite", &SoundEngine::lookAheadWrite, 0 },
    { "peakWindowCountdown", &SoundEngine::peakWindowCountdown, 0 },
    { "rmsWindowCountdown", &SoundEngine::rmsWindowCountdown, 0 },
    { "pendingCountdown", &SoundEngine::pendingCountdown, 0 },
    { "referenceCountdown", &SoundEngine::referenceCountdown, 0 },
};

// rearmed is the only flag expected to be true after reset.
const EngineMember<bool> resetFlags[] {
    { "gateOpen", &SoundEngine::gateOpen, false },
    { "tailArmed", &SoundEngine::tailArmed, false },
    { "dipSeen", &SoundEngine::dipSeen, false },
    { "pitchJumped", &SoundEngine::pitchJumped, false },
    { "rearmed", &SoundEngine::rearmed, true },
    { "limiterWasOn", &SoundEngine::limiterWasOn, false },
    { "triggerPending", &SoundEngine::triggerPending, false },
    { "newNote", &SoundEngine::newNote, false },
};

// The shared loop position is a double, so it gets a table of its own.
const EngineMember<double> resetDoubles[] {
    { "sharedLoopPosition", &SoundEngine::sharedLoopPosition, 0.0 },
};

// Besides the 220 Hz fields, the gains, widthAmount and fadeIn start at 1 and toneCoefficient at
// 0.2.
const VoiceMember<float> voiceFloats[] {
    { "envLevel", &EngineVoice::envLevel, 0.0f },           { "synthHz", &EngineVoice::synthHz, 220.0f },
    { "stringPrevious", &EngineVoice::stringPrevious, 0.0f }, { "envFollower", &EngineVoice::envFollower, 0.0f },
    { "playbackHz", &EngineVoice::playbackHz, 220.0f },     { "toneCoefficient", &EngineVoice::toneCoefficient, 0.2f },
    { "toneStateL", &EngineVoice::toneStateL, 0.0f },       { "toneStateR", &EngineVoice::toneStateR, 0.0f },
    { "band220L", &EngineVoice::band220L, 0.0f },           { "band220R", &EngineVoice::band220R, 0.0f },
    { "band3500L", &EngineVoice::band3500L, 0.0f },         { "band3500R", &EngineVoice::band3500R, 0.0f },
    { "lowGain", &EngineVoice::lowGain, 1.0f },             { "midGain", &EngineVoice::midGain, 1.0f },
    { "highGain", &EngineVoice::highGain, 1.0f },           { "distanceAmount", &EngineVoice::distanceAmount, 0.0f },
    { "widthAmount", &EngineVoice::widthAmount, 1.0f },     { "pitchLockAmount", &EngineVoice::pitchLockAmount, 0.0f },
    { "lastOutL", &EngineVoice::lastOutL, 0.0f },           { "lastOutR", &EngineVoice::lastOutR, 0.0f },
    { "fadeFromL", &EngineVoice::fadeFromL, 0.0f },         { "fadeFromR", &EngineVoice::fadeFromR, 0.0f },
    { "fadeIn", &EngineVoice::fadeIn, 1.0f },               { "combDelay", &EngineVoice::combDelay, 220.0f },
    { "snapTransient", &EngineVoice::snapTransient, 0.0f },
};

// stringLength is expected back at 100 and lastSound at -1; every other voice integer is expected
// at 0.
const VoiceMember<int32_t> voiceInts[] {
    { "nextPlayhead", &EngineVoice::nextPlayhead, 0 },   { "lastVariation", &EngineVoice::lastVariation, 0 },
    { "envState", &EngineVoice::envState, 0 },           { "stringPos", &EngineVoice::stringPos, 0 },
    { "stringLength", &EngineVoice::stringLength, 100 }, { "burstCountdown", &EngineVoice::burstCountdown, 0 },
    { "burstLength", &EngineVoice::burstLength, 0 },     { "combWrite", &EngineVoice::combWrite, 0 },
    { "distanceWrite", &EngineVoice::distanceWrite, 0 }, { "lastSound", &EngineVoice::lastSound, -1 },
    { "ageSamples", &EngineVoice::ageSamples, 0 },
};

const VoiceMember<double> voiceDoubles[] {
    { "phaseA", &EngineVoice::phaseA, 0.0 }, { "phaseB", &EngineVoice::phaseB, 0.0 },
    { "phaseC", &EngineVoice::phaseC, 0.0 }, { "modPhase", &EngineVoice::modPhase, 0.0 },
    { "loopPosition", &EngineVoice::loopPosition, 0.0 },
};

// Writes 7 into each field, or 8 where the initial value equals 7 after conversion to T. For an
// initial 0 or 220 the field becomes 7, so reset has something to undo.
template <typename Owner, typename T, size_t N>
void scribble (Owner& owner, const Member<Owner, T> (&members)[N])
{
    for (const auto& m : members)
        owner.*m.member = (T) (m.initial == (T) 7 ? 8 : 7);
}

// Streams the member's name into any failure, so one mismatch names the field.
template <typename Owner, typename T, size_t N>
void expectInitial (const Owner& owner, const Member<Owner, T> (&members)[N])
{
    for (const auto& m : members)
        EXPECT_EQ (owner.*m.member, m.initial) << m.name;
}

void fill (std::vector<float>& values, float value)
{
    std::fill (values.begin(), values.end(), value);
}

// Dirties every part of a voice, covering playheads, buffers and the one-shot it last saw as well
// as the tabled fields. Filling an empty buffer does nothing, so an unprepared voice keeps empty
// buffers.
void scribbleVoice (EngineVoice& voice)
{
    scribble (voice, voiceFloats);
    scribble (voice, voiceInts);
    scribble (voice, voiceDoubles);

    // A playhead at 1234.5 with variation 3 must come back at position -1 and variation 0.
    for (auto& playhead : voice.playheads)
        playhead = { 1234.5, 3 };

    fill (voice.stringRing, 0.25f);

    for (auto& line : voice.combLines)
        fill (line, 0.25f);

    for (auto& line : voice.distanceLines)
        fill (line, 0.25f);

    // Static, so the pointer stays valid after this function returns; reset must set it back to
    // nullptr along with generation 0.
    static const UserSample someSample;
    voice.lastUserSample = &someSample;
    voice.lastUserSampleGeneration = 7;
}

// The expected buffer lengths are passed in because a prepared voice keeps 8192/8192/16384 while a
// fresh one has empty buffers.
void expectVoiceInitial (const EngineVoice& voice, size_t stringLength, size_t combLength, size_t distanceLength)
{
    expectInitial (voice, voiceFloats);
    expectInitial (voice, voiceInts);
    expectInitial (voice, voiceDoubles);

    for (const auto& playhead : voice.playheads)
    {
        EXPECT_EQ (playhead.position, -1.0);
        EXPECT_EQ (playhead.variation, 0);
    }

    EXPECT_EQ (voice.lastUserSample, nullptr);
    EXPECT_EQ (voice.lastUserSampleGeneration, 0u);

    const auto zeros = [] (const std::vector<float>& v) { return std::all_of (v.begin(), v.end(), [] (float x) { return x == 0.0f; }); };
    EXPECT_EQ (voice.stringRing.size(), stringLength);
    EXPECT_TRUE (zeros (voice.stringRing));

    for (const auto& line : voice.combLines)
    {
        EXPECT_EQ (line.size(), combLength);
        EXPECT_TRUE (zeros (line));
    }

    for (const auto& line : voice.distanceLines)
    {
        EXPECT_EQ (line.size(), distanceLength);
        EXPECT_TRUE (zeros (line));
    }
}
} // namespace

//==============================================================================
class EngineReset : public testing::Test
{
protected:
    // Preparing at 96 kHz gives every buffer its length first, so the tests can check that reset
    // keeps lengths while clearing content.
    void SetUp() override
    {
        engine.prepare (96000.0, 512);

        scribble (engine, resetFloats);
        scribble (engine, resetInts);
        scribble (engine, resetFlags);
        scribble (engine, resetDoubles);
        // The tone filter state is not a tabled field, so it is dirtied here and checked
        // separately after reset.
        engine.toneFilterState.fill (0.5f);

        for (auto& voice : engine.voices)
            scribbleVoice (voice);

        for (auto* line : { &engine.sharedCombLines[0], &engine.sharedCombLines[1], &engine.sharedDistanceLines[0],
                            &engine.sharedDistanceLines[1], &engine.classicRing, &engine.lookAheadLines[0], &engine.lookAheadLines[1] })
            fill (*line, 0.25f);

        // Moves the shadow ramp toward 0.7 so reset must bring both its value and its target back
        // to -1.
        engine.shadowRamp.setTargetValue (0.7f);
    }

    SoundEngine engine;
};

TEST_F (EngineReset, ReturnsRunningStateToItsInitialValues)
{
    engine.reset();

    expectInitial (engine, resetFloats);
    expectInitial (engine, resetInts);
    expectInitial (engine, resetFlags);
    expectInitial (engine, resetDoubles);

    for (auto value : engine.toneFilterState)
        EXPECT_EQ (value, 0.0f);

    for (auto* line : { &engine.sharedCombLines[0], &engine.sharedCombLines[1], &engine.sharedDistanceLines[0],
                        &engine.sharedDistanceLines[1], &engine.classicRing, &engine.lookAheadLines[0], &engine.lookAheadLines[1] })
        EXPECT_TRUE (std::all_of (line->begin(), line->end(), [] (float x) { return x == 0.0f; }));

    // 480 is the look-ahead length for 96 kHz (5 ms), and 512 the fixed classic ring; reset must
    // not resize either.
    EXPECT_EQ (engine.lookAheadLines[0].size(), 480u);
    EXPECT_EQ (engine.classicRing.size(), 512u);

    EXPECT_EQ (engine.shadowRamp.getCurrentValue(), -1.0f);
    EXPECT_EQ (engine.shadowRamp.getTargetValue(), -1.0f);
    EXPECT_FALSE (engine.shadowRamp.isSmoothing());
}

// Each voice prepared at 96 kHz must come back to initial values and keep its 8192-sample string
// ring and comb lines and its 16384-sample distance lines.
TEST_F (EngineReset, ReturnsEveryVoiceToItsInitialValuesKeepingItsBufferLengths)
{
    engine.reset();

    for (size_t i = 0; i < engine.voices.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "voice " << i);
        expectVoiceInitial (engine.voices[i], 8192, 8192, 16384);
    }
}

// A fresh voice has never been prepared, so its buffers must stay empty after reset.
TEST_F (EngineReset, VoiceResetMatchesAFreshVoice)
{
    EngineVoice voice;
    scribbleVoice (voice);   // buffers still empty: reset keeps them empty
    voice.reset();
    expectVoiceInitial (voice, 0, 0, 0);
}

// Sets values that reset must leave in place. Each one differs from what prepare or the fixture
// would give, so an unwanted overwrite shows.
TEST_F (EngineReset, LeavesRatesGeneratorYinHistoryAndMidiPitchAlone)
{
    engine.random.setSeed (777);
    engine.midiHz = 523.25f;
    engine.lastMidiHz = 0.0f;
    engine.yinWrite = 100;
    engine.yinDecimCount = 2;
    engine.yinHopCount = 17;
    engine.yinAccum = 0.375f;
    fill (engine.yinRing, 0.125f);
    fill (engine.yinDifference, 0.625f);
    engine.noteHistory = { 60.0f, 61.0f, 62.0f, 63.0f, 64.0f };
    // 3 is not a value prepare gives at 96 kHz (8), so a recalculation inside reset would show.
    engine.pitchDecimation = 3;
    // One step into a glide toward 0.25 leaves the mix ramp smoothing; reset must keep both its
    // current value and its target.
    engine.mixRamp.setTargetValue (0.25f);
    engine.mixRamp.getNextValue();
    const auto mixValue = engine.mixRamp.getCurrentValue();
    engine.levelRamps[1].setCurrentAndTargetValue (0.9f);
    const auto bank = engine.textureBank;

    engine.reset();

    EXPECT_EQ (engine.random.getSeed(), 777);
    EXPECT_EQ (engine.midiHz, 523.25f);
    // lastMidiHz starts at 0 but must be set to midiHz by reset.
    EXPECT_EQ (engine.lastMidiHz, 523.25f) << "a note held across a re-prepare is not a new pitch";
    EXPECT_EQ (engine.yinWrite, 100);
    EXPECT_EQ (engine.yinDecimCount, 2);
    EXPECT_EQ (engine.yinHopCount, 17);
    EXPECT_EQ (engine.yinAccum, 0.375f);
    EXPECT_TRUE (std::all_of (engine.yinRing.begin(), engine.yinRing.end(), [] (float x) { return x == 0.125f; }));
    EXPECT_TRUE (std::all_of (engine.yinDifference.begin(), engine.yinDifference.end(), [] (float x) { return x == 0.625f; }));
    EXPECT_EQ (engine.noteHistory[4], 64.0f);
    EXPECT_EQ (engine.pitchDecimation, 3);
    EXPECT_EQ (engine.sampleRate, 96000.0);
    // 0.5 is 48000 / 96000 from the fixture's preparation.
    EXPECT_EQ (engine.bankRateRatio, 0.5);
    EXPECT_TRUE (engine.mixRamp.isSmoothing());
    EXPECT_EQ (engine.mixRamp.getCurrentValue(), mixValue);
    EXPECT_EQ (engine.mixRamp.getTargetValue(), 0.25f);
    EXPECT_EQ (engine.levelRamps[1].getCurrentValue(), 0.9f);
    EXPECT_EQ (engine.textureBank, bank);
}

// Unlike reset, prepare zeroes the YIN ring, but it keeps the write position and hop count and
// sets lastMidiHz to the current MIDI pitch.
TEST_F (EngineReset, PrepareRefillsTheYinHistoryButKeepsItsCounters)
{
    engine.yinWrite = 100;
    engine.yinHopCount = 17;
    fill (engine.yinRing, 0.125f);
    engine.midiHz = 440.0f;

    engine.prepare (48000.0, 512);

    EXPECT_TRUE (std::all_of (engine.yinRing.begin(), engine.yinRing.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_EQ (engine.yinWrite, 100);
    EXPECT_EQ (engine.yinHopCount, 17);
    EXPECT_EQ (engine.lastMidiHz, 440.0f);
}
