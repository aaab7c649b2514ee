#pragma once

#include "WindowOverlay.h"

/** The SETTINGS page: pitch tracking and the per-user defaults. */
class SettingsPage : public WindowOverlay
{
};
