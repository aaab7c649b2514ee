/*
 * Tests for the layer panel's waveform caching. A counting processor records how often one-shot
 * thumbnails are asked for. An injected renderer records which built-in sounds were previewed.
 * Each test changes layer 1's sound parameters or installs a one-shot, then paints or refreshes
 * the view and checks how many renders, thumbnails or invalidations followed. A one-shot is told
 * apart by its generation counter, so replacing it, or only bumping the counter, forces a new
 * thumbnail.
 */
#include "ProcessorTestAccess.h"
#include "EditorContext.h"
#include "LayerSoundView.h"
#include "SoundTable.h"
#include "TemporaryUserHome.h"
#include "VelunderProcessor.h"
#include "VlLook.h"

#include <gtest/gtest.h>

// The layer panel's waveform reads each built-in preview once per window and each one-shot's
// thumbnail once per one-shot, however often it is painted.

namespace
{
/** A processor that counts the one-shot thumbnails the window asks it for. */
class CountingProcessor : public VelunderProcessor
{
public:
    // Counts before forwarding, so every request is counted whatever the base call does.
    void userSampleThumbnail (int layer, float* out, int points) const override
    {
        ++thumbnails;
        VelunderProcessor::userSampleThumbnail (layer, out, points);
    }

    // Mutable because the overridden method is const.
    mutable int thumbnails = 0;
};
} // namespace

class LayerSoundViewTest : public ::testing::Test
{
protected:
    LayerSoundViewTest()
    {
        view.setBufferedToImage (false);   // every paint below must reach the view
        view.setVisible (true);
    }

    void paint()
    {
        // Paints straight into a cleared ARGB image by calling the view's paint, bypassing the
        // normal component painting path.
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paint (g);
    }

    void setPlain (const juce::String& id, float value)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void giveOneShot (int layer)
    {
        auto sample = std::make_unique<UserSample>();
        sample->channels[0].assign (4800, 0.5f);
        sample->channels[1].assign (4800, 0.5f);
        ProcessorTestAccess::installUserSample (processor, layer, std::move (sample));
    }

    TemporaryUserHome home;
    juce::ScopedJuceInitialiser_GUI gui;
    CountingProcessor processor;
    VlLook look;
    EditorContext context { processor, look };
    std::vector<int> rendered;
    // Stands in for the real preview renderer: it logs which sound was asked for and fills the
    // requested number of points with a flat 0.5.
    LayerSoundView view { context, [this] (int sound, std::vector<float>& out, int count)
                          {
                              rendered.push_back (sound);
                              out.assign ((size_t) count, 0.5f);
                          } };
};

TEST_F (LayerSoundViewTest, ABuiltInPreviewIsRenderedOnceHoweverOftenItIsShown)
{
    // The sequence goes 5, 5, 40, 5. Only the first sight of each sound renders, so the log is {5,
    // 40} and the cache holds two previews.
    setPlain ("l1tex", 5.0f);
    paint();
    paint();
    setPlain ("l1tex", 40.0f);
    paint();
    setPlain ("l1tex", 5.0f);
    paint();

    EXPECT_EQ (rendered, (std::vector<int> { 5, 40 }));
    EXPECT_EQ (view.getPreviews().builtInCount(), 2);
}

TEST_F (LayerSoundViewTest, AOneShotsThumbnailIsMadeAgainOnlyForANewOneShot)
{
    // The user flag plus an installed one-shot makes the view show the one-shot's thumbnail
    // instead of a built-in preview.
    setPlain ("l1user", 1.0f);
    giveOneShot (0);

    paint();
    paint();
    EXPECT_EQ (processor.thumbnails, 1);

    // Another one-shot, possibly at the address the freed one had: its generation tells it apart.
    processor.collectRetiredUserSamples();
    giveOneShot (0);
    paint();
    paint();
    EXPECT_EQ (processor.thumbnails, 2);

    // Same sample, only a bumped generation: the view treats this as a new one-shot and asks for
    // another thumbnail.
    ++ProcessorTestAccess::userSampleGenerations (processor)[0];
    paint();
    EXPECT_EQ (processor.thumbnails, 3);
    EXPECT_TRUE (rendered.empty()) << "no built-in preview while the one-shot plays";
}

TEST_F (LayerSoundViewTest, AUserLayerWithoutAOneShotShowsItsBuiltInSound)
{
    setPlain ("l1tex", 13.0f);
    // The user flag is set but no one-shot is installed, so the view falls back to the built-in
    // sound 13 and asks for no thumbnail.
    setPlain ("l1user", 1.0f);
    paint();

    EXPECT_EQ (processor.thumbnails, 0);
    EXPECT_EQ (rendered, (std::vector<int> { 13 }));
}

TEST_F (LayerSoundViewTest, TheViewRepaintsWhenTheLayersSoundOrOneShotChanges)
{
    struct Watch : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}
        int count = 0;
    };

    // The view takes ownership through setCachedComponentImage; the raw pointer stays valid until
    // the view's image is replaced at the end.
    auto* watch = new Watch();
    view.setCachedComponentImage (watch);
    view.refresh();
    // The first refresh may invalidate while the view learns its current sound, so counting starts
    // after it.
    watch->count = 0;

    view.refresh();
    EXPECT_EQ (watch->count, 0);

    setPlain ("l1tex", 77.0f);
    view.refresh();
    EXPECT_EQ (watch->count, 1);

    // Switching to user mode without a one-shot leaves the shown sound unchanged, so no repaint is
    // expected.
    setPlain ("l1user", 1.0f);
    view.refresh();
    EXPECT_EQ (watch->count, 1) << "no one-shot yet: still the built-in sound";

    giveOneShot (0);
    view.refresh();
    EXPECT_EQ (watch->count, 2);

    processor.collectRetiredUserSamples();
    giveOneShot (0);
    view.refresh();
    EXPECT_EQ (watch->count, 3);

    // Replacing the image with null deletes the watch, so the view never holds it past this test.
    view.setCachedComponentImage (nullptr);
}
