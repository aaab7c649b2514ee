#pragma once

class EditorContext;

/** Whether layer `layer` plays its imported one-shot: its "user" switch is on and it has one.
    With the switch on and no one-shot (host automation, or a one-shot refused on restore) the
    layer plays its built-in sound.
*/
bool playsUserOneShot (const EditorContext& context, int layer);
