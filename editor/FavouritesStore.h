#pragma once

#include <juce_core/juce_core.h>

/** The user's favourite presets and the "arrows browse favourites only" flag, mirrored from a small
    text file shared by every instance of the plug-in.

    The file is re-read whenever its modification time or size changed, and always just before a
    change is written, so a change made by another instance is never lost. A file that exists but
    cannot be read is never overwritten: changes fail until it can be read again.
*/
class FavouritesStore
{
public:
    /** The store of "favorites.txt" in the user's application-data folder. */
    FavouritesStore();
    explicit FavouritesStore (juce::File file);

    /** The key of a factory preset: "factory:" + its trimmed name; empty for an index outside the table. */
    static juce::String factoryKey (int presetIndex);
    /** The key of a user preset: "user:" + its trimmed name. */
    static juce::String userKey (const juce::String& name);

    /** Re-reads the file when its modification time or size differs from the one last seen. */
    void reloadIfChanged();
    /** True when the key is a favourite (exact, case-sensitive), after reloadIfChanged. */
    bool contains (const juce::String& key);
    /** The browse-favourites-only flag, after reloadIfChanged. */
    bool isOnlyFavourites();

    enum class Change { added, removed, failed };

    /** Adds or removes a key and writes the file (re-read just before the change).
        Fails, changing nothing, for a key that cannot be stored as one line, for a file that
        exists but cannot be read, and when the file cannot be written.
    */
    Change toggle (const juce::String& key);

    /** Flips the only-favourites flag and writes the file; false when it could not be written. */
    bool toggleOnlyFavourites();

    /** The factory index the preset arrows step to from `current` (count presets, direction -1 or
        +1): the next index, wrapping, or the next favourite factory preset while the
        only-favourites flag is set and at least one factory preset is a favourite.
    */
    int stepFavourite (int current, int count, int direction);

    /** The keys in file order, without duplicates. */
    const juce::StringArray& getKeys() const;
    juce::File getFile() const;

    /** A larger favourites file is not one this plug-in wrote; it counts as unreadable. */
    static constexpr juce::int64 maxFileBytes = 1024 * 1024;

private:
    struct FileStamp
    {
        juce::int64 modificationTime = 0;
        juce::int64 size = 0;

        bool operator== (const FileStamp& other) const noexcept
        {
            return modificationTime == other.modificationTime && size == other.size;
        }
    };

    FileStamp currentStamp() const;
    /** Reads the file; false when it exists but could not be read (the store is then empty). */
    bool loadFavourites();
    bool saveFavourites();
    bool isFavouriteFactoryPreset (int index) const;

    juce::File file;
    juce::StringArray keys;
    bool onlyFavs = false;
    FileStamp fileStamp;

    JUCE_DECLARE_NON_COPYABLE (FavouritesStore)
};
