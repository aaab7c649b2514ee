/*
 * Implements the snap command. It opens the plug-in's editor in its own window on an X display,
 * optionally plays an input through it in real time, and can hold the window open while a
 * parameter is automated. It then reads the window's pixels through the display connection and
 * writes them as a PNG. --page and --theme become properties on the plug-in's state tree, so the
 * editor opens as that state says. In snap, the plug-in is prepared before its editor exists, and
 * the window gets time to draw before any playback. The pixels are read only after playback and
 * holding.
 */
#include "PluginSession.h"
#include "XDisplayConnection.h"

#include <iostream>

namespace
{
// Time for the new window to draw before anything else happens.
constexpr int firstFramesMs = 500;
// Time after playback for the last frames to be drawn.
constexpr int lastFramesMs = 50;
constexpr double defaultSampleRate = 48000.0;

struct SnapOptions
{
    session::Options session;
    juce::String outputPath, stateOutPath, automatedId;
    /** How long the window stays open for a person or a script to use it, before the picture. */
    double holdSeconds = 0.0;
};

int parseChoice (const juce::String& option, const juce::String& value, int highest)
{
    const auto number = value.trim();
    // Only digits are accepted, so negative and signed values fail, giving a range of 0 to
    // `highest`.
    if (! number.containsOnly ("0123456789") || number.isEmpty() || number.getIntValue() > highest)
        throw HostError { "snap: " + option + " must be between 0 and " + juce::String (highest) };

    return number.getIntValue();
}

SnapOptions parseOptions (const juce::StringArray& args)
{
    if (args.size() < 2)
        throw HostError { "snap: give PLUGIN and OUT.png" };

    SnapOptions options;
    options.session.plugin = args[0];
    options.outputPath = args[1];

    for (int i = 2; i < args.size(); ++i)
    {
        const auto& option = args[i];
        if (i + 1 >= args.size())
            throw HostError { "snap: " + option + " needs a value" };

        const auto value = args[++i];
        if (session::takeOption (options.session, option, value))
            continue;

        // The window opens on the page and in the theme its plug-in state names.
        if (option == "--page")
        {
            // Page 1 also sets uiFx true, while pages 0 and 2 set it false.
            const auto page = parseChoice (option, value, 2);
            options.session.stateProperties.set ("uiPage", page);
            options.session.stateProperties.set ("uiFx", page == 1);
        }
        else if (option == "--theme")
        {
            options.session.stateProperties.set ("theme", parseChoice (option, value, 2));
        }
        else if (option == "--hold")
        {
            options.holdSeconds = value.getDoubleValue();
            // The digit check rejects forms such as "1e3" even though they parse, and the value
            // must lie above 0 and at most 3600.
            if (! value.trim().containsOnly ("0123456789.") || options.holdSeconds <= 0.0 || options.holdSeconds > 3600.0)
                throw HostError { "snap: --hold takes seconds between 0 and 3600" };
        }
        else if (option == "--automate")
        {
            options.automatedId = value;
        }
        else if (option == "--state-out")
        {
            options.stateOutPath = value;
        }
        else
        {
            throw HostError { "snap: unknown option " + option };
        }
    }

    session::checkOptions (options.session, "snap");
    return options;
}

/** Opens the editor in a window of its own at the top left of the screen, as a DAW shows it. */
void openWindow (juce::AudioProcessorEditor& editor)
{
    editor.setTopLeftPosition (0, 0);
    editor.addToDesktop (0);
    editor.setVisible (true);
}

/** Plays the input through the plug-in at the pace of real time, the window's timers running in
    between, so the meters, scopes and histories show what they would at the end of playback. */
void playWhileOpen (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate, int blockSize)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::AudioBuffer<float> output;

    session::processInBlocks (plugin, input, {}, blockSize, output, [&] (int samplesDone)
    {
        // Each block's end is due at its real-time position. At 48000 Hz, 24000 samples done are
        // due 500 ms after the start, so if 420 ms have passed, messages run for 80 ms. A render
        // that has fallen behind pumps for 0 ms.
        const auto due = started + 1000.0 * samplesDone / sampleRate;
        pumpMessages (juce::jmax (0, juce::roundToInt (due - juce::Time::getMillisecondCounterHiRes())));
    });
}

/** Keeps the window open for `seconds`, the message loop running; with an `automated` parameter, moves
    it slowly up and down at 60 Hz from the message thread, as a DAW playing an automation lane does. */
void holdOpen (double seconds, juce::AudioProcessorParameter* automated)
{
    constexpr int tickMs = 16;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    for (auto elapsed = 0.0; elapsed < seconds * 1000.0; elapsed = juce::Time::getMillisecondCounterHiRes() - started)
    {
        if (automated != nullptr)
        {
            // The value follows a triangle with a 4 s period. At 1000 ms the phase is 0.25, giving
            // 0.5; at 2000 ms it reaches 1; at 3000 ms it is back to 0.5.
            const auto phase = std::fmod (elapsed / 4000.0, 1.0);
            automated->setValueNotifyingHost ((float) (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase));
        }

        // Each tick runs the message loop about 16 ms, so the window redraws between value
        // changes.
        pumpMessages (tickMs);
    }
}

void writePng (const XDisplayConnection::Pixels& pixels, const juce::String& path)
{
    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                data.setPixelColour (x, y, juce::Colour (pixels.rgb[(size_t) (y * pixels.width + x)]));
    }

    const auto file = session::resolve (path);
    // JUCE's FileOutputStream appends to an existing file, so the old image is deleted first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    juce::PNGImageFormat png;
    if (stream == nullptr || ! png.writeImageToStream (image, *stream))
        throw HostError { "cannot write image file: " + path };
}

int snap (const SnapOptions& options, XDisplayConnection* display)
{
    if (display == nullptr)
        throw HostError { "snap: no X display to open the window on (run it under xvfb-run -a)" };

    juce::AudioBuffer<float> input;
    double fileRate = defaultSampleRate;
    if (options.session.inputPath.isNotEmpty())
        input = session::readInput (options.session.inputPath, fileRate);

    const auto sampleRate = options.session.sampleRate > 0.0 ? options.session.sampleRate : fileRate;
    const auto blockSize = options.session.blockSize;
    // Without --in the buffer has no channels, and the plug-in gets a stereo layout.
    const auto channels = input.getNumChannels() == 1 ? 1 : 2;

    auto plugin = session::openPlugin (options.session, sampleRate, channels);
    session::prepareToPlay (*plugin, sampleRate, blockSize);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    if (editor == nullptr)
        throw HostError { "snap: the plug-in has no window" };

    openWindow (*editor);
    auto* peer = editor->getPeer();
    if (peer == nullptr)
        throw HostError { "snap: the window could not be opened" };

    // The peer's native handle is passed on as the X window number that the display connection
    // takes.
    const auto window = (unsigned long) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());
    display->keepWindowContents (window);
    pumpMessages (firstFramesMs);

    if (input.getNumSamples() > 0)
    {
        playWhileOpen (*plugin, input, sampleRate, blockSize);
        pumpMessages (lastFramesMs);
    }

    // The parameter is looked up only when holding, so --automate without --hold has no effect.
    if (options.holdSeconds > 0.0)
        holdOpen (options.holdSeconds, options.automatedId.isNotEmpty() ? &session::findParameter (*plugin, options.automatedId) : nullptr);

    const auto pixels = display->readWindowPixels (window);
    if (pixels.rgb.empty())
        throw HostError { "snap: cannot read the window's pixels from the X server" };

    writePng (pixels, options.outputPath);
    if (options.stateOutPath.isNotEmpty())
        session::writeState (*plugin, options.stateOutPath);

    std::cout << "window of " << pixels.width << " x " << pixels.height << " pixels written to "
              << options.outputPath << std::endl;
    return 0;
}
} // namespace

int runSnapCommand (const juce::StringArray& args, XDisplayConnection* display)
{
    try
    {
        return snap (parseOptions (args), display);
    }
    catch (const HostError& failure)
    {
        std::cerr << failure.message << std::endl;
        return hostFailureExitCode;
    }
}
