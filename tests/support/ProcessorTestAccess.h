/*
 * Gives tests reach into members and operations that VelunderProcessor does not otherwise expose,
 * through static functions that take the processor by reference. Each templated accessor returns a
 * reference to the member itself, so a test can read it and also change the processor's state
 * through it. Because each is a template with an auto& result, the member's type is deduced where
 * the call is made and never named here. The non-template functions forward to private operations
 * and return what those return, so a test can drive a migration, a restore or an install directly.
 */
#pragma once

#include "VelunderProcessor.h"

/** What tests observe of a processor beyond its public face: the audio thread's state, the
    slots and one-shots, and the operations the processor runs only for itself.
*/
struct ProcessorTestAccess
{
    /* The result is a reference to the member, not a copy, so a write through it changes the
       processor itself; this holds for every accessor below. */
    template <typename Processor>
    static auto& engine (Processor& p)
    {
        return p.engine;
    }
    template <typename Processor>
    static auto& abSlots (Processor& p)
    {
        return p.abSlots;
    }
    template <typename Processor>
    static auto& userSamples (Processor& p)
    {
        return p.userSamples;
    }
    template <typename Processor>
    static auto& userSampleGenerations (Processor& p)
    {
        return p.userSampleGenerations;
    }
    template <typename Processor>
    static auto& ownedUserSamples (Processor& p)
    {
        return p.ownedUserSamples;
    }
    template <typename Processor>
    static auto& audioBusyCount (Processor& p)
    {
        return p.audioBusyCount;
    }
    template <typename Processor>
    static auto& heldNotes (Processor& p)
    {
        return p.heldNotes;
    }
    template <typename Processor>
    static auto& heldNoteCount (Processor& p)
    {
        return p.heldNoteCount;
    }
    template <typename Processor>
    static auto& activeNote (Processor& p)
    {
        return p.activeNote;
    }
    template <typename Processor>
    static auto& noteReleaseCountdown (Processor& p)
    {
        return p.noteReleaseCountdown;
    }
    template <typename Processor>
    static auto& pitchBend (Processor& p)
    {
        return p.pitchBend;
    }
    template <typename Processor>
    static auto& currentProgram (Processor& p)
    {
        return p.currentProgram;
    }
    template <typename Processor>
    static auto& layerLevels (Processor& p)
    {
        return p.layerLevels;
    }
    template <typename Processor>
    static auto& inputScope (Processor& p)
    {
        return p.inputScope;
    }
    template <typename Processor>
    static auto& outputScope (Processor& p)
    {
        return p.outputScope;
    }
    template <typename Processor>
    static auto& inputLevel (Processor& p)
    {
        return p.inputLevel;
    }
    template <typename Processor>
    static auto& outputLevel (Processor& p)
    {
        return p.outputLevel;
    }
    template <typename Processor>
    static auto& pitchHz (Processor& p)
    {
        return p.pitchHz;
    }
    template <typename Processor>
    static auto& compGainReductionDb (Processor& p)
    {
        return p.compGainReductionDb;
    }
    template <typename Processor>
    static auto& limiterGainReductionDb (Processor& p)
    {
        return p.limiterGainReductionDb;
    }
    template <typename Processor>
    static auto& pitchConfidence (Processor& p)
    {
        return p.pitchConfidence;
    }

    /* Whatever tree the processor's migration gives back is returned unchanged, so a test can
       inspect the migrated result. */
    static juce::ValueTree migrateState (VelunderProcessor& p, juce::ValueTree state) { return p.migrateState (state); }
    /* ProcessorFixture::storeOneShot calls this after writing the sample and name properties into
       the tree, so the rebuild reads what it just stored. */
    static void restoreUserSamples (VelunderProcessor& p, const juce::ValueTree& state) { p.restoreUserSamples (state); }
    static void loadUserDefaults (VelunderProcessor& p) { p.loadUserDefaults(); }

    /* The sample arrives as a unique_ptr, so the caller gives up ownership at the call; it is
       passed on with std::move. */
    static void installUserSample (VelunderProcessor& p, int layer, std::unique_ptr<UserSample> sample)
    {
        p.installUserSample (layer, std::move (sample));
    }

    /* Callable on a const processor because the processor's snapshotParameters is const; it fills
       the caller's EngineParams and returns the reference that call returns. */
    static EngineParams& snapshotParameters (const VelunderProcessor& p, EngineParams& params)
    {
        return p.snapshotParameters (params);
    }
};
