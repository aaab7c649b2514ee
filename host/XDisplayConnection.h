#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/** A connection of the host's own to the X server of $DISPLAY, open for the life of the process.

    Opening it creates the window-manager atoms JUCE asks for only if they exist: on a bare X
    server (a virtual display without a window manager) they would not, and JUCE's window code
    would then query atom 0. The server forgets atoms when its last client leaves, so the
    connection stays open for as long as the windows live.
*/
class XDisplayConnection
{
public:
    /** Null when no X display can be reached. */
    static std::unique_ptr<XDisplayConnection> open();

    ~XDisplayConnection();

    /** A window's pixels as rows of 0xffRRGGBB values. */
    struct Pixels
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgb;
    };

    /** Has the server keep the window's contents (with its subwindows) in storage of its own, so
        that they can be read even where other windows or the screen edge hide them. False when
        the server lacks the Composite extension; reading then only sees what is on screen.
    */
    bool keepWindowContents (unsigned long window);

    /** Reads what the server holds for a mapped window; no pixels when it cannot. */
    Pixels readWindowPixels (unsigned long window);

private:
    struct Impl;
    explicit XDisplayConnection (std::unique_ptr<Impl>);

    std::unique_ptr<Impl> impl;
};
