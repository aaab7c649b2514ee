#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/** The groups the built-in sounds are listed in. */
namespace SoundCategory
{
enum : int32_t
{
    nature,
    analog,
    mechanical,
    impact,
    synth,
    percussion
};
} // namespace SoundCategory

/** One built-in sound. A sound is known everywhere by its index in soundTable. */
struct SoundInfo
{
    /** Short lower-case key; nothing looks a sound up by it. */
    const char* id;
    /** The name shown to the user and used as the "tex" choice text. */
    const char* displayName;
    /** A SoundCategory. */
    int32_t category;
    /** Stored as four one-second variations. */
    bool oneShot;
    /** Synthesised live, nothing stored. Never set together with oneShot. */
    bool synth;
    /** MIDI note the sound plays at its stored rate; -1 when unpitched. */
    int32_t rootNote;
    /** -1 for the first 44 sounds; a later one-shot's recipe within its category; a later synth's voice type. */
    int32_t variant;
};

/** The number of built-in sounds. */
constexpr int numSounds = 176;

/** Every built-in sound, indexed by sound number. Sounds with neither flag set are looping textures. */
extern const std::array<SoundInfo, numSounds> soundTable;

/** Clamps a sound index taken from a parameter value to a valid table index. */
constexpr int clampSoundIndex (int index) noexcept
{
    return index < 0 ? 0 : (index >= numSounds ? numSounds - 1 : index);
}

/** The synth voice type of synth sound `soundIndex` (0..175): 0..7 for the first eight synths, 8..31 for the later ones. */
int synthVoiceType (int soundIndex) noexcept;
