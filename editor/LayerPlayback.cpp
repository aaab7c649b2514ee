/*
 * Decides whether a layer plays its imported one-shot: its "user" raw value must exceed 0.5 and
 * the face must hold a sample for it.
 */
#include "LayerPlayback.h"
#include "EditorContext.h"

bool playsUserOneShot (const EditorContext& context, int layer)
{
    return context.rawValue (parameterId (layer, LayerParameter::user)) > 0.5f && context.face.hasUserSample (layer);
}
