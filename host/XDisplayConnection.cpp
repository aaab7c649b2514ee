/*
 * Holds one Xlib display connection behind a private Impl that closes it when destroyed. open()
 * connects, creates each atom named in atomsJuceOnlyLooksUp and syncs so the server holds them
 * before any window asks. keepWindowContents redirects a window's contents into server storage,
 * and readWindowPixels copies a viewable window into packed 0xffRRGGBB rows through the visual's
 * colour masks.
 */
#include "XDisplayConnection.h"
#include "JuceWindowAtoms.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace
{
/** The 8-bit value of one colour channel of a pixel, from the visual's mask of that channel. */
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // A zero mask gives 0, because the loop below would never find a set bit. Example: red mask
    // 0xf800 gives shift 11 and maximum 31, so red bits 31 read 255 and 16 read 16*255/31 = 131.
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return (std::uint32_t) (((pixel & mask) >> shift) * 255 / maximum);
}
} // namespace

struct XDisplayConnection::Impl
{
    ~Impl() { XCloseDisplay (display); }

    Display* display = nullptr;
};

std::unique_ptr<XDisplayConnection> XDisplayConnection::open()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return nullptr;

    // With only_if_exists False, the server creates each atom rather than answering None for a
    // missing one.
    for (const auto* name : atomsJuceOnlyLooksUp)
        XInternAtom (display, name, False);

    XSync (display, False);

    auto impl = std::make_unique<Impl>();
    impl->display = display;
    return std::unique_ptr<XDisplayConnection> (new XDisplayConnection (std::move (impl)));
}

XDisplayConnection::XDisplayConnection (std::unique_ptr<Impl> implToUse) : impl (std::move (implToUse)) {}

XDisplayConnection::~XDisplayConnection() = default;

bool XDisplayConnection::keepWindowContents (unsigned long window)
{
    int eventBase = 0, errorBase = 0;
    if (! XCompositeQueryExtension (impl->display, &eventBase, &errorBase))
        return false;

    // With automatic redirection the server still shows the window on screen as before while also
    // keeping its contents off screen.
    XCompositeRedirectWindow (impl->display, (Window) window, CompositeRedirectAutomatic);
    XSync (impl->display, False);
    return true;
}

XDisplayConnection::Pixels XDisplayConnection::readWindowPixels (unsigned long window)
{
    Pixels pixels;
    XWindowAttributes attributes;

    // Only a viewable window is read; a failed query or an unmapped window returns zero size and
    // no pixels.
    if (XGetWindowAttributes (impl->display, (Window) window, &attributes) == 0 || attributes.map_state != IsViewable)
        return pixels;

    auto* image = XGetImage (impl->display, (Window) window, 0, 0, (unsigned int) attributes.width,
                             (unsigned int) attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;

    const auto* visual = attributes.visual;
    pixels.width = attributes.width;
    pixels.height = attributes.height;
    pixels.rgb.reserve ((size_t) pixels.width * (size_t) pixels.height);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            pixels.rgb.push_back (0xff000000u | channel (pixel, visual->red_mask) << 16
                                  | channel (pixel, visual->green_mask) << 8 | channel (pixel, visual->blue_mask));
        }
    }

    XDestroyImage (image);
    return pixels;
}
