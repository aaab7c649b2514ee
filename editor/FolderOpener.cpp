#include "FolderOpener.h"

#include <juce_events/juce_events.h>

#include <vector>

#if JUCE_LINUX || JUCE_BSD
namespace
{
/** The openers still to be collected, for the whole plug-in: each is asked now and then whether it
    still runs, which collects it once it has ended, and its failure is reported while the one who
    started it is still there.
*/
class RunningOpeners final : private juce::Timer,
                             private juce::DeletedAtShutdown
{
public:
    static RunningOpeners& get()
    {
        if (instance == nullptr)
            instance = new RunningOpeners();

        return *instance;
    }

    ~RunningOpeners() override
    {
        stopTimer();
        instance = nullptr;
    }

    void add (std::unique_ptr<juce::ChildProcess> process, std::weak_ptr<bool> owner, std::function<void()> onFailure)
    {
        openers.push_back ({ std::move (process), std::move (owner), std::move (onFailure) });
        startTimer (collectIntervalMs);
    }

private:
    struct Opener
    {
        std::unique_ptr<juce::ChildProcess> process;
        std::weak_ptr<bool> owner;
        std::function<void()> onFailure;
    };

    static constexpr int collectIntervalMs = 100;

    void timerCallback() override
    {
        std::vector<Opener> failed;

        for (auto it = openers.begin(); it != openers.end();)
        {
            if (it->process->isRunning())
            {
                ++it;
                continue;
            }

            // Read at once: a second query of a collected process reads 0.
            if (it->process->getExitCode() != 0)
                failed.push_back (std::move (*it));

            it = openers.erase (it);
        }

        if (openers.empty())
            stopTimer();

        // After the list is settled, as a report may start another opener.
        for (auto& opener : failed)
            if (! opener.owner.expired() && opener.onFailure != nullptr)
                opener.onFailure();
    }

    std::vector<Opener> openers;
    static inline RunningOpeners* instance = nullptr;
};
} // namespace
#endif

FolderOpener::FolderOpener() : alive (std::make_shared<bool> (true)) {}

FolderOpener::~FolderOpener() = default;

void FolderOpener::open (const juce::File& folder, std::function<void()> onFailure)
{
    const auto fail = [&onFailure]
    {
        if (onFailure != nullptr)
            onFailure();
    };

    if (folder.createDirectory().failed())
    {
        fail();
        return;
    }

   #if JUCE_LINUX || JUCE_BSD
    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
    {
        fail();
        return;
    }

    RunningOpeners::get().add (std::move (process), alive, std::move (onFailure));
   #else
    // The system's own reveal reports nothing back.
    juce::ignoreUnused (alive);
    folder.revealToUser();
   #endif
}
