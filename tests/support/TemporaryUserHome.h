#pragma once

#include "UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

/** Points HOME and the XDG folders at a fresh, empty temporary folder while it lives, so that
    the plug-in's user folders (presets, per-user settings) belong to the test alone. Construct
    it before anything resolves a user folder, that is before the first processor.
*/
class TemporaryUserHome
{
public:
    TemporaryUserHome()
        : home (makeUniqueTempFolder ("velunder-home"))
    {
        setVariable ("HOME", home);
        setVariable ("XDG_CONFIG_HOME", home.getChildFile (".config"));
        setVariable ("XDG_DATA_HOME", home.getChildFile (".local/share"));
        setVariable ("XDG_CACHE_HOME", home.getChildFile (".cache"));
        setVariable ("XDG_MUSIC_DIR", home.getChildFile ("Music"));
    }

    ~TemporaryUserHome()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->second.first)
                setenv (it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv (it->first.c_str());
        }

        home.deleteRecursively();
    }

    const juce::File& folder() const noexcept { return home; }

    /** Where the plug-in keeps user presets and its settings file under this home. */
    juce::File musicFolder() const     { return home.getChildFile ("Music"); }
    juce::File configFolder() const    { return home.getChildFile (".config"); }

private:
    void setVariable (const char* name, const juce::File& value)
    {
        const char* previous = std::getenv (name);
        saved.push_back ({ name, { previous != nullptr, previous != nullptr ? previous : "" } });
        setenv (name, value.getFullPathName().toRawUTF8(), 1);
    }

    juce::File home;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;

    JUCE_DECLARE_NON_COPYABLE (TemporaryUserHome)
};
