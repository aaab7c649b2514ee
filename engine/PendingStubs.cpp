// Temporary placeholders so the library links while its pieces are written.
// Each section is deleted by whoever implements it.
#include "SoundEngine.h"
