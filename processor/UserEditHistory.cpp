/*
 * Records the user's own edits as undo steps. A command snapshots every parameter value and the
 * preset identity at its outermost begin. While it is open, the listener marks the parameters that
 * the command's thread changes. At its end, the marked parameters whose values differ form one
 * Step. A gesture keeps one parameter's start value and absorbs the changes of commands that end
 * inside it, then forms its Step when it finishes. Steps go into a juce::UndoManager;
 * lastGestureIndex lets the next gesture of the same parameter join the last step's transaction.
 */
#include "UserEditHistory.h"

#include <algorithm>

bool PresetIdentity::operator== (const PresetIdentity& other) const
{
    // An absent property (a void var) differs from any value it may be given, an empty name included.
    const auto same = [] (const juce::var& a, const juce::var& b)
    { return a.isVoid() == b.isVoid() && a == b; };

    return program == other.program && same (preset, other.preset) && same (userPresetName, other.userPresetName);
}

//==============================================================================
/** One user step: parameter values before and after, and the preset identity when it changed. */
class UserEditHistory::Step : public juce::UndoableAction
{
public:
    // Holds references to the history's own parameter list and identity access, not copies of
    // them; the changes are moved in.
    Step (const std::vector<juce::AudioProcessorParameter*>& params, const IdentityAccess& identityAccess,
          std::vector<Change> stepChanges, const PresetIdentity& before, const PresetIdentity& after)
        : parameters (params), identity (identityAccess), changes (std::move (stepChanges)),
          identityBefore (before), identityAfter (after)
    {
    }

    // The manager calls perform once when the step is recorded and again on each redo.
    bool perform() override
    {
        // The edit itself already happened when the step was recorded.
        if (! recorded)
        {
            recorded = true;
            return true;
        }

        // Redo sets every after value in recorded order.
        for (const auto& change : changes)
            apply (change.index, change.after);

        // The identity is restored only when the step changed it, so a step of parameter values
        // alone leaves the current preset naming as it is.
        if (identityBefore != identityAfter)
            identity.restore (identityAfter);

        return true;
    }

    bool undo() override
    {
        // Reverse order matters when one index appears twice, as it can when several commands end
        // inside one gesture: changes 0.2→0.5 then 0.5→0.7 undo as 0.5, then 0.2, leaving the
        // earliest value.
        for (auto it = changes.rbegin(); it != changes.rend(); ++it)
            apply (it->index, it->before);

        if (identityBefore != identityAfter)
            identity.restore (identityBefore);

        return true;
    }

    // One unit per change plus one, so a step that only changes the identity still counts against
    // the manager's 30000-unit limit.
    int getSizeInUnits() override { return (int) changes.size() + 1; }

private:
    // Each value is set inside its own change gesture, so the host records it as a discrete edit;
    // index is a position in the processor's parameter order.
    void apply (int index, float value) const
    {
        auto* parameter = parameters[(size_t) index];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }

    const std::vector<juce::AudioProcessorParameter*>& parameters;
    const IdentityAccess& identity;
    std::vector<Change> changes;
    PresetIdentity identityBefore, identityAfter;
    bool recorded = false;
};

//==============================================================================
UserEditHistory::UserEditHistory (juce::AudioProcessor& processor, IdentityAccess identityAccess)
    : identity (std::move (identityAccess))
{
    // Kept in the processor's own order, so a position here matches the parameterIndex that the
    // listener callback receives.
    for (auto* parameter : processor.getParameters())
        parameters.push_back (parameter);

    // Sized once; touched and the snapshot share the parameter indices.
    valuesAtCommandStart.resize (parameters.size());
    touched.resize (parameters.size());

    for (auto* parameter : parameters)
        parameter->addListener (this);
}

UserEditHistory::~UserEditHistory()
{
    for (auto* parameter : parameters)
        parameter->removeListener (this);
}

//==============================================================================
void UserEditHistory::beginCommand()
{
    // Only the outermost begin takes the snapshot; nested ones just deepen the count.
    if (commandDepth++ > 0)
        return;

    for (size_t i = 0; i < parameters.size(); ++i)
        valuesAtCommandStart[i] = parameters[i]->getValue();

    // Marks are cleared before commandThread is set, so no mark from before the command survives.
    std::fill (touched.begin(), touched.end(), (char) 0);
    identityAtCommandStart = identity.read();
    clearedDuringCommand = false;
    commandThread = juce::Thread::getCurrentThreadId();
}

void UserEditHistory::endCommand()
{
    // An unmatched end is ignored, and only the outermost end goes on.
    if (commandDepth == 0 || --commandDepth > 0)
        return;

    // Closing the thread first stops the listener from marking anything more.
    commandThread = nullptr;

    // After clear() the snapshot belongs to a state that was replaced, so no step is made.
    if (clearedDuringCommand)
        return;

    auto changes = takeCommandChanges();

    // Inside a gesture the command adds no step of its own; its changes join the gesture's step.
    if (gesture.has_value())
    {
        for (const auto& change : changes)
            gesture->commandChanges.push_back (change);

        return;
    }

    addStep (std::move (changes), identityAtCommandStart, identity.read(), false);
}

// A change needs both a mark from the command's thread and a net difference. A parameter set and
// then set back to its start value yields nothing.
std::vector<UserEditHistory::Change> UserEditHistory::takeCommandChanges()
{
    std::vector<Change> changes;

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto after = parameters[i]->getValue();

        if (touched[i] != 0 && after != valuesAtCommandStart[i])
            changes.push_back ({ (int) i, valuesAtCommandStart[i], after });
    }

    return changes;
}

// An unknown ID is ignored. A gesture still open is finished first as its own step. Joining needs
// the last step to have come from this same parameter's gesture.
void UserEditHistory::beginGesture (const juce::String& parameterId, bool joinLastStep)
{
    const auto index = indexOf (parameterId);

    if (index < 0)
        return;

    finishGesture();
    gesture = Gesture { index, parameters[(size_t) index]->getValue(), {}, joinLastStep && lastGestureIndex == index };
}

void UserEditHistory::endGesture (const juce::String& parameterId)
{
    // An end for a parameter other than the open gesture's is ignored.
    if (gesture.has_value() && gesture->index == indexOf (parameterId))
        finishGesture();
}

void UserEditHistory::finishGesture()
{
    if (! gesture.has_value())
        return;

    // The fields are copied out because the optional is reset before the step is recorded.
    auto changes = std::move (gesture->commandChanges);
    const auto index = gesture->index;
    const auto startValue = gesture->startValue;
    const auto joins = gesture->joinsLastStep;
    gesture.reset();

    // The gesture's own change spans the whole gesture, including what a command inside it did.
    changes.erase (std::remove_if (changes.begin(), changes.end(), [index] (const Change& c) { return c.index == index; }),
                   changes.end());

    // Example: start 0.3, end 0.6 adds {index, 0.3, 0.6}; when end equals start, only the command
    // changes remain.
    const auto endValue = parameters[(size_t) index]->getValue();

    if (endValue != startValue)
        changes.push_back ({ index, startValue, endValue });

    // Before and after are the same identity, so a gesture step never changes the identity.
    const auto now = identity.read();

    // Only a gesture that made or continued a step may be continued by the next one.
    if (addStep (std::move (changes), now, now, joins))
        lastGestureIndex = index;
    else if (! joins)
        lastGestureIndex = -1;
}

bool UserEditHistory::addStep (std::vector<Change> changes, const PresetIdentity& before, const PresetIdentity& after, bool join)
{
    // Nothing changed: no step is made and the manager is untouched.
    if (changes.empty() && before == after)
        return false;

    // Any recorded step breaks the join chain; finishGesture sets it again when its own step was
    // recorded.
    lastGestureIndex = -1;

    // When joining, no new transaction is begun, so this step is undone and redone together with
    // the previous one.
    if (! join)
        undoManager.beginNewTransaction();

    return undoManager.perform (new Step (parameters, identity, std::move (changes), before, after));
}

//==============================================================================
bool UserEditHistory::undo()
{
    // Undo and redo break the join chain, so the next wheel notch starts its own step.
    lastGestureIndex = -1;
    return undoManager.undo();
}

bool UserEditHistory::redo()
{
    lastGestureIndex = -1;
    return undoManager.redo();
}

bool UserEditHistory::canUndo() const { return undoManager.canUndo(); }
bool UserEditHistory::canRedo() const { return undoManager.canRedo(); }

void UserEditHistory::clear()
{
    // An open gesture is dropped without a step, and an open command is marked so that its end
    // records nothing.
    undoManager.clearUndoHistory();
    lastGestureIndex = -1;
    gesture.reset();

    if (commandDepth > 0)
        clearedDuringCommand = true;
}

//==============================================================================
void UserEditHistory::parameterValueChanged (int parameterIndex, float)
{
    // Runs on whichever thread changed the value, the audio thread included: only the changes the
    // command's own thread makes while it is open belong to the user's step.
    const auto thread = commandThread.load (std::memory_order_relaxed);

    // Changes from the host, MIDI or the audio thread arrive here too, and are skipped.
    if (thread == nullptr || thread != juce::Thread::getCurrentThreadId())
        return;

    // An index beyond the list is ignored.
    if (juce::isPositiveAndBelow (parameterIndex, (int) touched.size()))
        touched[(size_t) parameterIndex] = 1;
}

// A linear search by parameter ID; parameters without an ID never match, and -1 means not found.
int UserEditHistory::indexOf (const juce::String& parameterId) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[i]))
            if (withId->getParameterID() == parameterId)
                return (int) i;

    return -1;
}
