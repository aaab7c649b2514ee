/*
 * Two button actions: one resets each parameter in userDefaultIds to its default within one undo
 * step, and the other asks the face to store the current settings; both report the outcome in the
 * status line.
 */
#include "SettingsActions.h"
#include "EditorContext.h"
#include "ParameterLayout.h"

void restoreFactoryPitchSettings (EditorContext& context)
{
    context.asUndoStep ([&context]
    {
        for (const auto& id : userDefaultIds)
            if (auto* parameter = context.tree().getParameter (id))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
    });

    context.status.show ("Pitch settings back to factory (your saved default is kept)", 120);
}

void saveSettingsAsUserDefault (EditorContext& context)
{
    if (context.face.saveUserDefaults())
        context.status.show ("Saved: new Velunder instances start with these settings", 120);
    else
        context.status.show ("Your defaults could not be saved", 120);
}
