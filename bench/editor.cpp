// The plug-in window's cost on the message thread, at scale 1: a full paint of each page, and the
// refresh timer's ticks, each with the repaint of what it marked dirty, while a drum loop moves
// the published values. Run it under xvfb-run -a, like the window tests.
#include "DemoLoop.h"
#include "VelunderProcessor.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr int fullPaints = 200;
constexpr int ticks = 600;
constexpr double tickPeriodMs = 1000.0 / 60.0;
constexpr int blockSize = 400;
// Integer division rounds down: at 48000 Hz, for example, 48000 / 60 = 800 samples, and 800 / 400
// gives 2 blocks of audio before each timer tick.
constexpr int blocksPerTick = (int) (demoLoopSampleRate / 60.0) / blockSize;
constexpr const char* pageNames[] = { "LAYERS", "FX", "SETTINGS" };

/** Collects the areas the window marks dirty, which a desktop window would repaint. */
class DirtyRegion : public juce::CachedComponentImage
{
public:
    // Nothing is drawn here, because the object only records the areas the editor invalidates.
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override       { region = wholeWindow; return true; }
    // Each area is clipped to the window first, so the region never reaches outside wholeWindow,
    // which must be set before the first tick.
    bool invalidate (const juce::Rectangle<int>& area) override { region.add (area.getIntersection (wholeWindow)); return true; }
    void releaseResources() override {}

    juce::Rectangle<int> wholeWindow;
    juce::RectangleList<int> region;
};

/** Plays the drum loop through the processor, block after block, round and round. */
class LoopPlayer
{
public:
    explicit LoopPlayer (VelunderProcessor& p) : processor (p)
    {
        // The rate and block size are set before prepareToPlay, so the processor is prepared with
        // the same details the blocks will have.
        processor.setRateAndBufferSizeDetails (demoLoopSampleRate, blockSize);
        processor.prepareToPlay (demoLoopSampleRate, blockSize);
    }

    void play (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, loop, c, position, blockSize);

            // Each block gets a fresh, empty MIDI buffer, so the player sends audio only.
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
            // Wrapping modulo the loop length minus one block keeps every block read inside the
            // loop, which must be longer than blockSize.
            position = (position + blockSize) % (loop.getNumSamples() - blockSize);
        }
    }

private:
    VelunderProcessor& processor;
    juce::AudioBuffer<float> loop = makeDemoLoop();
    juce::AudioBuffer<float> block { 2, blockSize };
    int position = 0;
};

// Takes a copy so that sorting leaves the caller's list alone. For an even count it returns the
// upper of the two middle values, and it needs at least one value.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<juce::AudioProcessorEditor> openOnPage (VelunderProcessor& processor, int page)
{
    // The page is written into the state before the editor exists, so the window opens on that
    // page, and uiFx is true only for page 1.
    auto& state = processor.getParameterTree().state;
    state.setProperty ("uiPage", page, nullptr);
    state.setProperty ("uiFx", page == 1, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setVisible (true);
    return editor;
}

double fullPaintMs (juce::AudioProcessorEditor& editor)
{
    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    std::vector<double> times;

    // Running i from -3 to -1 gives three untimed paints, which leaves exactly fullPaints timed
    // samples.
    for (int i = -3; i < fullPaints; ++i)   // the first paints fill the window's caches
    {
        juce::Graphics g (image);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        editor.paintEntireComponent (g, true);
        if (i >= 0)
            times.push_back (juce::Time::getMillisecondCounterHiRes() - started);
    }

    return median (times);
}

struct TickCost
{
    double tickMs = 0.0, repaintMs = 0.0, dirtyShare = 0.0;
};

TickCost tickCost (juce::AudioProcessorEditor& editor, juce::Timer& timer, LoopPlayer& player)
{
    // The editor owns the region once it is set as the cached image, and setting nullptr at the
    // end releases it, so the raw pointer is used only in between.
    auto* dirty = new DirtyRegion();
    dirty->wholeWindow = editor.getLocalBounds();
    editor.setCachedComponentImage (dirty);

    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    TickCost total;

    for (int i = 0; i < ticks; ++i)
    {
        player.play (blocksPerTick);
        // The region is cleared after the audio and right before the tick, so it holds only what
        // this tick's callback marked dirty.
        dirty->region.clear();

        const auto started = juce::Time::getMillisecondCounterHiRes();
        timer.timerCallback();
        const auto ticked = juce::Time::getMillisecondCounterHiRes();

        // With nothing dirty no paint happens, and that tick adds almost no repaint time.
        if (! dirty->region.isEmpty())
        {
            juce::Graphics g (image);
            // Clipping to the dirty region mimics a desktop window that repaints only the
            // invalidated areas.
            g.reduceClipRegion (dirty->region);
            editor.paintEntireComponent (g, true);
        }

        total.tickMs += ticked - started;
        total.repaintMs += juce::Time::getMillisecondCounterHiRes() - ticked;

        // A RectangleList keeps its rectangles from overlapping, so summing their areas gives the
        // covered area without double counting; for example, a 100 x 50 strip in a 1000 x 500
        // window adds 0.01.
        dirty->region.consolidate();
        juce::int64 area = 0;
        for (const auto& r : dirty->region)
            area += (juce::int64) r.getWidth() * r.getHeight();
        total.dirtyShare += (double) area / ((double) editor.getWidth() * editor.getHeight());
    }

    editor.setCachedComponentImage (nullptr);
    // Each of the three totals is averaged over the ticks.
    return { total.tickMs / ticks, total.repaintMs / ticks, total.dirtyShare / ticks };
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    VelunderProcessor processor;
    LoopPlayer player (processor);
    // About one second of audio (rate / blockSize blocks) is played first, so the published values
    // are already moving before any window opens.
    player.play ((int) demoLoopSampleRate / blockSize);

    for (int page = 0; page < 3; ++page)
    {
        // The previous page's editor is destroyed at the end of its loop pass, so each page gets a
        // newly built window.
        auto editor = openOnPage (processor, page);
        std::printf ("page %d (%s), window %d x %d\n", page, pageNames[page], editor->getWidth(), editor->getHeight());
        std::printf ("  full paint: %.2f ms median of %d (target <= 2 ms)\n", fullPaintMs (*editor), fullPaints);

        // Only an editor that is itself a juce::Timer can have its ticks driven directly, and any
        // other editor reports only its full paint.
        auto* timer = dynamic_cast<juce::Timer*> (editor.get());
        if (timer == nullptr)
        {
            std::printf ("  timer ticks: not measured, the editor is not a juce::Timer\n");
            continue;
        }

        const auto cost = tickCost (*editor, *timer, player);
        const auto perTick = cost.tickMs + cost.repaintMs;
        std::printf ("  timer tick + repaint of its dirty area (%.0f %% of the window on average): %.3f ms per tick "
                     "(tick %.3f, repaint %.3f) over %d ticks\n",
                     100.0 * cost.dirtyShare, perTick, cost.tickMs, cost.repaintMs, ticks);
        // The share of one core is the cost per tick over the 16.67 ms between ticks at 60 Hz, so
        // 0.5 ms per tick is 3 %.
        std::printf ("  open window at 60 Hz: %.1f %% of one core (target <= 10 %%)\n", 100.0 * perTick / tickPeriodMs);
    }

    return 0;
}
