#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

/** Which preset the state names: the factory program, the state's "preset" property and its
    "userPresetName" (a void var stands for an absent property).
*/
struct PresetIdentity
{
    int program = 0;
    juce::var preset;
    juce::var userPresetName;

    bool operator== (const PresetIdentity& other) const;
    bool operator!= (const PresetIdentity& other) const { return ! operator== (other); }
};

/** The undo history of the user's own edits.

    Only the window's commands and gestures make steps, each holding what that command or gesture
    changed: parameter values before and after, and the preset identity when it changed. Changes
    from the host, MIDI or any other thread never enter a step, so automation neither grows the
    history nor is reverted by UNDO. Undo and redo set the values through the parameters, inside
    change gestures, so the host hears them.

    Everything except the parameter callback runs on the message thread.
*/
class UserEditHistory : private juce::AudioProcessorParameter::Listener
{
public:
    /** Reads and restores the processor's preset identity. */
    struct IdentityAccess
    {
        std::function<PresetIdentity()> read;
        std::function<void (const PresetIdentity&)> restore;
    };

    UserEditHistory (juce::AudioProcessor& processor, IdentityAccess identity);
    ~UserEditHistory() override;

    //==============================================================================
    /** Opens a command: the parameters the message thread changes until the matching
        endCommand form one step. Commands nest; the outermost one makes the step.
    */
    void beginCommand();
    void endCommand();

    /** Starts the drag-like gesture of one parameter: its step holds that parameter's value at
        the start and at endGesture, plus whatever commands inside the gesture changed. With
        `joinLastStep`, a gesture of the same parameter that made the last step continues that
        step instead (the notches of one wheel turn).
    */
    void beginGesture (const juce::String& parameterId, bool joinLastStep = false);
    void endGesture (const juce::String& parameterId);

    //==============================================================================
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    /** Forgets every step (a whole new state was put in place). */
    void clear();

    /** The history's store, for inspecting its size. */
    const juce::UndoManager& getUndoManager() const noexcept { return undoManager; }

private:
    struct Change
    {
        int index;
        float before, after;
    };

    struct Gesture
    {
        int index;
        float startValue;
        std::vector<Change> commandChanges;
        bool joinsLastStep;
    };

    class Step;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    std::vector<Change> takeCommandChanges();
    void finishGesture();
    /** Records a step, or continues the last one with `join`; false when there was nothing to record. */
    bool addStep (std::vector<Change> changes, const PresetIdentity& before, const PresetIdentity& after, bool join);
    int indexOf (const juce::String& parameterId) const;

    juce::UndoManager undoManager { 30000, 30 };
    IdentityAccess identity;
    std::vector<juce::AudioProcessorParameter*> parameters;

    /** The thread of the open command (the message thread), or null while none is open. */
    std::atomic<juce::Thread::ThreadID> commandThread { nullptr };
    int commandDepth = 0;
    bool clearedDuringCommand = false;
    std::vector<float> valuesAtCommandStart;
    std::vector<char> touched;
    PresetIdentity identityAtCommandStart;

    std::optional<Gesture> gesture;
    /** The parameter whose gesture made the last step, while nothing else happened since. */
    int lastGestureIndex = -1;

    JUCE_DECLARE_NON_COPYABLE (UserEditHistory)
};
