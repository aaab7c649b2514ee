#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** Shows folders in the system's file browser.

    On Linux each opening runs the desktop's opener (xdg-open) as a child process, with the path as
    one argument, never through a shell, so no character in it is interpreted. Every opener started
    is collected once it ends, also after a later opening and after this object is gone, so none is
    left behind as a zombie process. Message thread only.
*/
class FolderOpener
{
public:
    FolderOpener();
    ~FolderOpener();

    /** Creates `folder` with any missing parents and shows it. `onFailure` runs, at once or once
        the opener has ended, when the folder could not be created or no file browser could be
        started (no opener, or it failed); never once this object is gone.
    */
    void open (const juce::File& folder, std::function<void()> onFailure);

private:
    /** Alive as long as this object; an opener that ends later reports only while it is. */
    std::shared_ptr<bool> alive;

    JUCE_DECLARE_NON_COPYABLE (FolderOpener)
};
