#include "FavouritesStore.h"

#include "FactoryPresets.h"

#include <cstring>
#include <optional>

namespace
{
const juce::String onlyFavouritesLine ("#onlyFavs=1");
const juce::String lineEnd ("\r\n");

/** True for a key that reads back from the file as itself: one non-empty, trimmed line that is not
    taken for a comment. */
bool isStorableKey (const juce::String& key)
{
    return key.isNotEmpty()
        && ! key.containsAnyOf ("\r\n")
        && key == key.trim()
        && ! key.startsWithChar ('#');
}

/** The file's text, or nothing when it cannot be read or is not a favourites file (too large,
    not UTF-8, holding zero bytes). */
std::optional<juce::String> readFavouritesText (const juce::File& file, juce::int64 maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > maxBytes)
        return std::nullopt;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return std::nullopt;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, (ssize_t) maxBytes + 1);

    if (in.getStatus().failed() || (juce::int64) data.getSize() > maxBytes)
        return std::nullopt;

    auto* bytes = static_cast<const char*> (data.getData());
    auto numBytes = (int) data.getSize();

    if (numBytes == 0)
        return juce::String();

    if (std::memchr (bytes, 0, (size_t) numBytes) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (bytes, numBytes))
        return std::nullopt;

    // A byte-order mark from a hand edit would otherwise become part of the first key.
    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        numBytes -= 3;
    }

    return juce::String::fromUTF8 (bytes, numBytes);
}
} // namespace

FavouritesStore::FavouritesStore()
    : FavouritesStore (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                           .getChildFile ("Orvane Audio")
                           .getChildFile ("Velunder")
                           .getChildFile ("favorites.txt"))
{
}

FavouritesStore::FavouritesStore (juce::File favouritesFile)
    : file (std::move (favouritesFile))
{
    loadFavourites();
}

juce::String FavouritesStore::factoryKey (int presetIndex)
{
    if (! juce::isPositiveAndBelow (presetIndex, numFactoryPresets))
        return {};

    return "factory:" + juce::String (factoryPresets[(size_t) presetIndex].name).trim();
}

juce::String FavouritesStore::userKey (const juce::String& name)
{
    return "user:" + name.trim();
}

void FavouritesStore::reloadIfChanged()
{
    if (! (currentStamp() == fileStamp))
        loadFavourites();
}

bool FavouritesStore::contains (const juce::String& key)
{
    reloadIfChanged();
    return keys.contains (key);
}

bool FavouritesStore::isOnlyFavourites()
{
    reloadIfChanged();
    return onlyFavs;
}

FavouritesStore::Change FavouritesStore::toggle (const juce::String& key)
{
    // Re-read even when the stamp looks unchanged: another instance may have written within the
    // same second and with the same size.
    if (! isStorableKey (key) || ! loadFavourites())
        return Change::failed;

    const auto keysAsRead = keys;
    const bool removing = keys.contains (key);

    if (removing)
        keys.removeString (key);
    else
        keys.add (key);

    if (! saveFavourites())
    {
        keys = keysAsRead;
        return Change::failed;
    }

    return removing ? Change::removed : Change::added;
}

bool FavouritesStore::toggleOnlyFavourites()
{
    if (! loadFavourites())
        return false;

    onlyFavs = ! onlyFavs;

    if (! saveFavourites())
    {
        onlyFavs = ! onlyFavs;
        return false;
    }

    return true;
}

int FavouritesStore::stepFavourite (int current, int count, int direction)
{
    reloadIfChanged();

    if (count <= 0)
        return 0;

    bool restricted = false;

    for (int i = 0; i < count && onlyFavs && ! restricted; ++i)
        restricted = isFavouriteFactoryPreset (i);

    for (int i = 1; i <= count; ++i)
    {
        const auto step = (juce::int64) current + (juce::int64) direction * i;
        const auto candidate = (int) ((step % count + count) % count);

        if (! restricted || isFavouriteFactoryPreset (candidate))
            return candidate;
    }

    return current;
}

const juce::StringArray& FavouritesStore::getKeys() const
{
    return keys;
}

juce::File FavouritesStore::getFile() const
{
    return file;
}

FavouritesStore::FileStamp FavouritesStore::currentStamp() const
{
    return { file.getLastModificationTime().toMilliseconds(), file.getSize() };
}

bool FavouritesStore::loadFavourites()
{
    keys.clear();
    onlyFavs = false;
    fileStamp = currentStamp();

    if (! file.exists())
        return true;

    const auto text = readFavouritesText (file, maxFileBytes);

    if (! text.has_value())
        return false;

    for (const auto& rawLine : juce::StringArray::fromLines (*text))
    {
        const auto line = rawLine.trim();

        if (line == onlyFavouritesLine)
            onlyFavs = true;
        else if (line.isNotEmpty() && ! line.startsWithChar ('#'))
            keys.addIfNotAlreadyThere (line);
    }

    return true;
}

bool FavouritesStore::saveFavourites()
{
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    juce::String text;

    if (onlyFavs)
        text << onlyFavouritesLine << lineEnd;

    for (const auto& key : keys)
        text << key << lineEnd;

    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen() || ! out.writeText (text, false, false, nullptr))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return false;

    fileStamp = currentStamp();
    return true;
}

bool FavouritesStore::isFavouriteFactoryPreset (int index) const
{
    const auto key = factoryKey (index);
    return key.isNotEmpty() && keys.contains (key);
}
