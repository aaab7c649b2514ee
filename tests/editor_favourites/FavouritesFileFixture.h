/*
 * Sets up one favourites file at shared/favorites.txt in a temporary home and gives tests raw
 * access to it. writeRaw creates any missing parent folder before it replaces the file's bytes.
 * readRaw returns the bytes exactly as they lie on disk. keysOf copies a store's keys in their
 * order, so a whole key list compares as one vector.
 */
#pragma once

#include "FavouritesStore.h"
#include "TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** A favourites file of the test's own in a temporary home, read and written byte for byte. */
class FavouritesFileFixture : public ::testing::Test
{
protected:
    void writeRaw (const std::string& bytes) const { writeRaw (file, bytes); }

    static void writeRaw (const juce::File& target, const std::string& bytes)
    {
        /* A failed ASSERT here returns from this helper only: the test is marked failed but goes
           on with whatever the file held before. */
        ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (target.replaceWithData (bytes.data(), bytes.size()));
    }

    std::string readRaw() const
    {
        juce::MemoryBlock data;
        file.loadFileAsData (data);
        return { static_cast<const char*> (data.getData()), data.getSize() };
    }

    static std::vector<juce::String> keysOf (const FavouritesStore& store)
    {
        return { store.getKeys().begin(), store.getKeys().end() };
    }

    TemporaryUserHome home;
    juce::File file = home.folder().getChildFile ("shared").getChildFile ("favorites.txt");
};
