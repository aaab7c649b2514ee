/*
 * Dispatches the command-line host: the first argument names a command and the rest go to that
 * command's runner, whose return value becomes the exit code. Only `snap` gets an X display
 * connection, opened before the JUCE GUI runtime starts; the other runners get none. A missing or
 * unknown command prints the usage and returns the host's failure exit code.
 */
#include "HostCommands.h"
#include "XDisplayConnection.h"

#include <iostream>

namespace
{
void printUsage()
{
    std::cerr << "usage:\n"
                 "  velunder-host info PLUGIN [--rate R]\n"
                 "  velunder-host render PLUGIN --in IN.wav --out OUT.wav [--rate R] [--block N] [--program K]\n"
                 "                [--set ID=VALUE ...] [--midi FILE.mid] [--state-in F] [--state-out F]\n"
                 "  velunder-host params PLUGIN [--set-normalised ID=X ...] [--set-text ID=TEXT ...] [--state-in F] [--state-out F]\n"
                 "  velunder-host snap PLUGIN OUT.png [--state-in F] [--page N] [--theme T] [--in IN.wav]\n"
                 "                [--rate R] [--block N] [--program K] [--set ID=VALUE ...]\n"
                 "                [--hold SECONDS] [--automate ID] [--state-out F]\n"
                 "  velunder-host demo OUT.wav\n";
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.isEmpty())
    {
        printUsage();
        return hostFailureExitCode;
    }

    const auto command = args[0];
    args.remove (0);

    // Opened before JUCE connects to the display, so the atoms it creates exist for JUCE's windows.
    const auto display = command == "snap" ? XDisplayConnection::open() : nullptr;
    // The runtime lives until main returns, so every runner below uses the message manager it sets
    // up. Being declared after `display`, it is destroyed before the display connection is closed.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    if (command == "info")    return runInfoCommand (args);
    if (command == "render")  return runRenderCommand (args);
    if (command == "params")  return runParamsCommand (args);
    if (command == "snap")    return runSnapCommand (args, display.get());
    if (command == "demo")    return runDemoCommand (args);

    printUsage();
    return hostFailureExitCode;
}
