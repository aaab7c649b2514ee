#include "SoundEngine.h"

#include <gtest/gtest.h>

// An empty stretch shows which path ran: both clear the compressor's reading and take the
// note-on flag, only the layer path clears the limiter's reading.
TEST (EngineDispatch, LayerModeChoosesTheLayerPath)
{
    SoundEngine engine;
    engine.prepare (48000.0, 512);
    EngineParams params;
    float sample = 0.0f;

    for (const bool layerMode : { true, false })
    {
        SCOPED_TRACE (layerMode ? "layer path" : "shared path");
        params.layerMode = layerMode;
        engine.newNote = true;
        engine.compReductionMaxDb = 3.0f;
        engine.limiterReductionMaxDb = 2.0f;

        engine.process (&sample, &sample, 0, params);

        EXPECT_EQ (engine.compReductionMaxDb, 0.0f);
        EXPECT_EQ (engine.limiterReductionMaxDb, layerMode ? 0.0f : 2.0f);
        EXPECT_FALSE (engine.newNote);
        EXPECT_EQ (sample, 0.0f);
    }
}
